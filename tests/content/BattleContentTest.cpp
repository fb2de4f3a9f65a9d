/*
 * Loads the real game content and then damaged copies of it. The real files must load and meet a
 * few basic facts, such as the number of soldiers and the order of the towers. Each damaged copy
 * lives in a temporary directory and must be refused with a DataError whose text leads to the
 * fault, whether that is one wrong value or a battlefield file that is not there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "content/ArmyCards.h"
#include "content/BattleConfig.h"
#include "content/BattlefieldLayout.h"
#include "content/GameScenes.h"
#include "engine/core/DataError.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(BattleContentTest, TheShippedContentLoads) {
  const std::string dir = content::DefaultContentDir();
  const content::BattleConfig config = content::LoadBattleConfig(dir);
  EXPECT_EQ(config.levelCountOfGame, 9);
  EXPECT_EQ(config.soldierNames.size(), 5u);
  EXPECT_EQ(config.soldierPrices.size(), 5u);
  // The loop number is the file name, and it is printed on failure to tell which battlefield
  // broke. The player's tower must stand at the lower z.
  for (int i = 1; i <= 8; ++i) {
    const content::BattlefieldLayout b =
        content::LoadBattlefieldLayout(dir + "/battlefields/" + std::to_string(i) + ".json");
    EXPECT_GE(b.trenches.size(), 2u) << i;
    EXPECT_LT(b.playerTower.z, b.enemyTower.z) << i;
  }
  const content::ArmyCards cards = content::LoadArmyCards(dir + "/army_cards.json");
  EXPECT_TRUE(cards.soldiers[0].alwaysOn);
  EXPECT_TRUE(cards.skills[0].alwaysOn);
}

// Each case breaks one thing in a copy of the real file; the message must name the file,
// the field and what was expected.
TEST(BattleContentTest, BrokenFilesNameTheFileTheFieldAndTheExpectation) {
  struct Case {
    const char* file;
    const char* pointer;  // JSON pointer of the value to replace
    nlohmann::json value;
    const char* expectPath;
    const char* expectText;
  } cases[] = {
      {"battlefields/1.json", "/towers/health", 0, "towers.health", "from 1 to 1000000 (got 0)"},
      {"battlefields/1.json", "/trenches/1/owner", "nobody", "trenches[1].owner", "\"player\" or \"enemy\""},
      {"battlefields/1.json", "/trenches/0/z", 100.0, "trenches[0].z", "between the towers"},
      {"battlefields/1.json", "/look/ground", "green", "look.ground", ""},
      {"battle.json", "/prices/soldier", nlohmann::json::array({1, 2}), "prices.soldier", "five"},
      {"battle.json", "/levelCountOfGame", "nine", "levelCountOfGame", ""},
      {"army_cards.json", "/soldiers/0/alwaysOn", false, "soldiers[0].alwaysOn", "unlocked from the start"},
  };
  const fs::path real = content::DefaultContentDir();
  for (const Case& c : cases) {
    // A new directory for each case keeps one case's damage out of the next.
    testing_support::TempDir dir;
    // copy_file does not create missing parent directories, so this one has to exist before
    // battlefields/1.json is copied.
    fs::create_directories(dir.path() / "battlefields");
    for (const char* f : {"battle.json", "army_cards.json", "battlefields/1.json"}) fs::copy_file(real / f, dir.path() / f);
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(dir.path() / c.file));
    // The pointer replaces one value and leaves the rest of the file valid. "/trenches/1/owner" is
    // the owner of the second trench, which the message has to call trenches[1].owner.
    doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
    // The temporary stream closes the file here, so the loader below reads the complete text.
    std::ofstream(dir.path() / c.file) << doc.dump();
    try {
      // A battlefield has its own loader, which takes the file. The other cases hand over the
      // directory, so LoadBattleConfig must check army_cards.json as well as battle.json.
      if (std::string(c.file).rfind("battlefields", 0) == 0)
        content::LoadBattlefieldLayout((dir.path() / c.file).string());
      else
        content::LoadBattleConfig(dir.path().string());
      // This records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.pointer << " was accepted";
    } catch (const engine::DataError& e) {
      const std::string m = e.what();
      // Only the last part of the path is looked for, 1.json in the case of battlefields/1.json.
      EXPECT_NE(m.find(fs::path(c.file).filename().string()), std::string::npos) << m;
      EXPECT_NE(m.find(c.expectPath), std::string::npos) << m;
      EXPECT_NE(m.find(c.expectText), std::string::npos) << m;
    }
  }
}

TEST(BattleContentTest, AMissingBattlefieldStopsRegistrationWithItsName) {
  testing_support::TempDir dir;
  const fs::path real = content::DefaultContentDir();
  // Everything is copied, subdirectories included, so that the file removed next is the one thing
  // absent.
  fs::copy(real, dir.path(), fs::copy_options::recursive);
  fs::remove(dir.path() / "battlefields" / "6.json");
  try {
    // Registering must already fail; it may not wait until the scene of that battlefield is
    // opened.
    content::RegisterGameScenes(dir.path().string());
    ADD_FAILURE() << "registered without battlefield 6";
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("6.json"), std::string::npos) << e.what();
  }
}

}  // namespace
