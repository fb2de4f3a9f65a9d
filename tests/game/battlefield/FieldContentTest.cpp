/*
 * Builds trenches and towers from the data directory for battlefields 1 to 8 and checks how many
 * of each the scene gets. A second test goes the other way: it fills a temporary folder with the
 * same data, one value altered, runs both builders on it and expects an exception whose text names
 * the file and the field. Layout and soldier templates still come from the unaltered data, so the
 * altered folder is the one thing under test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "content/BattlefieldLayout.h"
#include "content/SoldierTemplates.h"
#include "content/TowerBuilder.h"
#include "content/TrenchBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/battlefield/FieldFixture.h"
#include "support/TempDir.h"

namespace {

using testing_support::FieldDataDir;

// A copy of the shipped data with one value changed.
class FieldContentTest : public ::testing::Test {
 protected:
  // The JSON library creates a key that the pointer names but the document lacks, so a misspelt
  // pointer adds a value instead of failing here. The temporary output stream closes at the end of
  // its statement, so the file is complete before a builder reads it.
  void Write(const std::string& file, const std::string& pointer, const nlohmann::json& value) {
    std::filesystem::copy_file(FieldDataDir() + "/materials.json", dir_ / "materials.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(FieldDataDir() + "/" + file);
    nlohmann::json doc = nlohmann::json::parse(in);
    doc[nlohmann::json::json_pointer(pointer)] = value;
    std::ofstream(dir_ / file) << doc.dump();
  }
  testing_support::TempDir dir_;
};

TEST_F(FieldContentTest, EveryBattlefieldGetsTwoToFiveTrenchLinesAndBothTowers) {
  for (int n = 1; n <= 8; ++n) {
    // A new scene per battlefield keeps the tag counts below from adding up across iterations.
    engine::Scene scene;
    auto layout = content::LoadBattlefieldLayout(FieldDataDir() + "/battlefields/" + std::to_string(n) + ".json");
    engine::GameObject& trenches = content::BuildTrenches(scene, layout, FieldDataDir());
    engine::GameObject& towers = content::BuildTowers(scene, layout, FieldDataDir());
    EXPECT_GE(trenches.transform().childCount(), 2) << "battlefield " << n;
    EXPECT_LE(trenches.transform().childCount(), 5) << "battlefield " << n;
    EXPECT_EQ(scene.FindGameObjectsWithTag("Tower").size(), 2u);
    EXPECT_EQ(scene.FindGameObjectsWithTag("Trenches").size(), layout.trenches.size());
    (void)towers;
  }
}

TEST_F(FieldContentTest, ABadValueNamesItsFileAndField) {
  struct Case {
    const char* file;
    const char* pointer;
    nlohmann::json value;
    const char* expect;
  };
  const Case cases[] = {
      {"towers.json", "/pieces/columns", 2, "pieces"},  // 2 x 3 x 3 is fewer than 20 pieces
      {"towers.json", "/materials/flash", "no_such_material", "materials.flash"},
      {"towers.json", "/effects/dirt/burst", -1, "effects.dirt.burst"},
      {"trenches.json", "/volume/depth", 0, "volume.depth"},
      {"trenches.json", "/buttons/passMaterials", nlohmann::json::array({"ui_dark"}), "buttons.passMaterials"},
  };
  content::BattlefieldLayout layout = content::LoadBattlefieldLayout(FieldDataDir() + "/battlefields/1.json");
  content::SoldierTemplates soldiers = content::BuildSoldierTemplates(FieldDataDir());
  for (const Case& c : cases) {
    Write(c.file, c.pointer, c.value);
    // Write leaves out the other of the two files, so it is copied in unchanged. Overwriting
    // matters: at the first trenches.json case it replaces the bad towers.json left by the case
    // before.
    if (std::string(c.file) == "towers.json")
      std::filesystem::copy_file(FieldDataDir() + "/trenches.json", dir_ / "trenches.json",
                                 std::filesystem::copy_options::overwrite_existing);
    else
      std::filesystem::copy_file(FieldDataDir() + "/towers.json", dir_ / "towers.json",
                                 std::filesystem::copy_options::overwrite_existing);
    try {
      engine::Scene scene;
      // Towers are built first, so a trenches.json case reaches its own bad value only once the
      // towers have been accepted.
      content::BuildTowers(scene, layout, dir_.path().string(), &soldiers);
      content::BuildTrenches(scene, layout, dir_.path().string());
      ADD_FAILURE() << "accepted " << c.pointer;
    } catch (const std::exception& e) {
      std::string what = e.what();
      EXPECT_NE(what.find(c.file), std::string::npos) << what;
      EXPECT_NE(what.find(c.expect), std::string::npos) << what;
    }
  }
}

}  // namespace
