/*
 * Loads the shipped soldier table and checks how its kinds compare, then feeds the loader damaged
 * copies of that table. Each damaged copy is written to a temporary file, since the loader takes a
 * path, and must be refused with an error that names both the file and the field.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/SoldierTemplates.h"
#include "engine/core/DataError.h"
#include "support/TempDir.h"
#include "support/ContentDir.h"

namespace {

std::string DataDir() { return testing_support::ContentDir(); }

TEST(SoldierTemplatesTest, ShippedTablesGiveFiveKindsThatPlayDifferently) {
  content::SoldierSettings s = content::LoadSoldierSettings(DataDir() + "/soldiers.json");
  ASSERT_EQ(s.kinds.size(), 5u);
  EXPECT_EQ(s.speed, 4.0f);
  EXPECT_EQ(s.enemyLayer, 9);
  // The kinds are told apart by index alone, so reordering the table breaks these comparisons even
  // if no value changes.
  const auto& k = s.kinds;
  EXPECT_GT(k[1].health, k[0].health) << "the sturdy kind";
  EXPECT_LT(k[1].range.z, k[0].range.z) << "and short-ranged";
  EXPECT_GT(k[3].range.z, k[0].range.z) << "the long-range kind";
  EXPECT_LT(k[4].range.z, k[0].range.z) << "the flamethrower works up close";
  EXPECT_EQ(s.jumpCurveTimes.size(), 3u);
}

TEST(SoldierTemplatesTest, BadTablesNameTheFileAndTheField) {
  const nlohmann::json good = nlohmann::json::parse(std::ifstream(DataDir() + "/soldiers.json"));
  struct Case {
    const char* what;
    // A plain function pointer is enough because no spoiler captures anything; each gets the
    // document to damage as its argument.
    void (*spoil)(nlohmann::json&);
    const char* field;
  } cases[] = {
      {"four kinds", [](nlohmann::json& j) { j["kinds"].erase(4); }, "kinds"},
      {"no health", [](nlohmann::json& j) { j["kinds"][2].erase("health"); }, "kinds[2]"},
      {"negative attack", [](nlohmann::json& j) { j["kinds"][1]["attack"] = -1; }, "kinds[1].attack"},
      {"flat range box",
       [](nlohmann::json& j) {
         // The middle size is zero, so the box has no volume although its other two sides are
         // positive.
         j["kinds"][3]["range"] = {3, 0, 18};
       },
       "kinds[3].range"},
      {"unknown gun", [](nlohmann::json& j) { j["kinds"][0]["gun"] = "bow"; }, "kinds[0].gun"},
      {"enemy off layer 9", [](nlohmann::json& j) { j["layers"]["enemy"] = 7; }, "layers.enemy"},
      {"floor on a layer taps see", [](nlohmann::json& j) { j["layers"]["ground"] = 12; }, "layers.ground"},
      {"weightless parts", [](nlohmann::json& j) { j["partMass"] = 0; }, "partMass"},
      {"two jump keys",
       [](nlohmann::json& j) {
         j["jumpCurveTimes"] = {0, 1};
       },
       "jumpCurveTimes"},
      {"misspelt key", [](nlohmann::json& j) { j["sped"] = 4; }, "sped"},
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    // A fresh copy each time, so a case holds only its own damage and the error can't come from an
    // earlier one.
    nlohmann::json j = good;
    c.spoil(j);
    std::string path = (dir / "soldiers.json").string();
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the loader opens it. Each case overwrites the same file.
    std::ofstream(path) << j.dump();
    try {
      content::LoadSoldierSettings(path);
      // Records a failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const engine::DataError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("soldiers.json"), std::string::npos) << c.what << ": " << m;
      EXPECT_NE(m.find(c.field), std::string::npos) << c.what << ": " << m;
    }
  }
}

}  // namespace
