/*
 * Spoils one setting of the shipped skill_cards.json at a time and builds the collection screen
 * from the spoilt copy. The build must throw a DataError whose message names both the file and the
 * field. A build that goes through is reported as a failure, and an exception of another type
 * escapes the catch and fails the test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "content/CollectionScreenBuilder.h"
#include "content/GameScenes.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

class CollectionContentTest : public testing_support::EngineFixture {};

TEST_F(CollectionContentTest, BadScreenSettingsAreRejectedNamingTheField) {
  nlohmann::json shipped;
  std::ifstream(content::DefaultContentDir() + "/skill_cards.json") >> shipped;
  // The pointer says where the bad value goes, and mentions is the dotted form expected in the
  // message. In a list the element at fault is named: of [5,0] the 5 passes and the 0 is reported
  // as index 1.
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* mentions;
  } cases[] = {
      {"/screen/randomRange", -0.5, "screen.randomRange"},
      {"/screen/maxBoughtCardPosition", 1.5, "screen.maxBoughtCardPosition"},
      {"/screen/randomCurve", nlohmann::json::parse("[[0,0],[0,1]]"), "screen.randomCurve[1]"},
      {"/screen/adRewards", nlohmann::json::parse("[5,0]"), "screen.adRewards[1]"},
      {"/screen/slotUnlockStages", nlohmann::json::parse("[]"), "screen.slotUnlockStages"},
      {"/screen/rarityColours", nlohmann::json::parse(R"(["#ffffff"])"), "screen.rarityColours"},
      {"/screen/statRows/0/type", "luck", "screen.statRows[0].type"},
      {"/screen/infos", nlohmann::json::parse(R"([{"label":"a","description":"b"}])"), "screen.infos"},
      {"/screen/packPrice", 3, "screen.packPrice"},
  };
  testing_support::TempDir dir;
  engine::GameObject& canvas = scene().CreateGameObject("Menu");
  canvas.AddComponent<engine::Canvas>();
  engine::Button& opener = canvas.AddComponent<engine::Button>();
  for (const Case& c : cases) {
    // Copied afresh so that the bad value of the case before is gone and one field alone is wrong.
    nlohmann::json doc = shipped;
    doc[nlohmann::json::json_pointer(c.pointer)] = c.value;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // builder reads it.
    std::ofstream((dir / "skill_cards.json").string()) << doc.dump();
    try {
      content::BuildCollectionScreen(scene(), canvas, opener, dir.path().string());
      ADD_FAILURE() << "accepted " << c.pointer;
    } catch (const engine::DataError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("skill_cards.json"), std::string::npos) << message;
      EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    }
  }
}

}  // namespace
