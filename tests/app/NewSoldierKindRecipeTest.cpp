// Follows docs/data.md's recipe for a new soldier kind on a scratch copy of data/, with the
// recipe's own values (fixtures/grenadier.json), and plays one battle with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/CommandLineRun.h"
#include "support/ContentDir.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json Read(const fs::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

void Write(const fs::path& file, const nlohmann::json& j) { std::ofstream(file) << j.dump(2) << '\n'; }

// Points the game's content at another folder for one test, and back.
class ContentOverride {
 public:
  explicit ContentOverride(const fs::path& dir) {
    if (const char* old = std::getenv("BULWARK_DATA")) old_ = old;
    setenv("BULWARK_DATA", dir.c_str(), 1);
  }
  ~ContentOverride() {
    if (old_) setenv("BULWARK_DATA", old_->c_str(), 1);
    else unsetenv("BULWARK_DATA");
  }

 private:
  std::optional<std::string> old_;
};

// The page shows the fixture's values, in the order its steps apply them.
TEST(NewSoldierKindRecipeTest, ThePageShowsTheFixturesValues) {
  const fs::path source = fs::path(BULWARK_DATA_DIR_DEFAULT).parent_path();
  const nlohmann::json recipe = Read(source / "tests/app/fixtures/grenadier.json");
  std::stringstream page;
  page << std::ifstream(source / "docs/data.md").rdbuf();
  const std::string text = page.str();
  const size_t from = text.find("## Recipe: add a soldier kind");
  const size_t to = text.find("## Recipe:", from + 1);
  ASSERT_NE(from, std::string::npos);
  const std::string section = text.substr(from, to - from);
  std::vector<nlohmann::json> shown;
  const std::regex block("```json\\n([^`]*)```");
  for (auto it = std::sregex_iterator(section.begin(), section.end(), block); it != std::sregex_iterator(); ++it)
    shown.push_back(nlohmann::json::parse((*it)[1].str()));
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], recipe["kind"]);
  EXPECT_EQ(shown[1], recipe["material"]);
  EXPECT_EQ(shown[2], recipe["card"]);
  const std::string slot = std::to_string(recipe["slot"].get<int>());
  EXPECT_NE(section.find("`kinds[" + slot + "]`"), std::string::npos);
  EXPECT_NE(section.find("`prices.soldier[" + slot + "]`: `" + recipe["price"].dump() + "`"), std::string::npos);
}

TEST(NewSoldierKindRecipeTest, TheRecipesKindSpawnsAndHitsTheEnemyTowerInASimBattle) {
  const fs::path source = fs::path(BULWARK_DATA_DIR_DEFAULT).parent_path();
  const nlohmann::json recipe = Read(source / "tests/app/fixtures/grenadier.json");
  const size_t slot = recipe["slot"].get<size_t>();

  testing_support::TempDir dir;
  const fs::path data = dir / "data";
  fs::copy(testing_support::ContentDir(), data, fs::copy_options::recursive);

  // The recipe's four edits.
  nlohmann::json soldiers = Read(data / "soldiers.json");
  soldiers["kinds"][slot] = recipe["kind"];
  Write(data / "soldiers.json", soldiers);
  nlohmann::json materials = Read(data / "materials.json");
  materials["materials"].push_back(recipe["material"]);
  Write(data / "materials.json", materials);
  nlohmann::json cards = Read(data / "army_cards.json");
  cards["soldiers"][slot] = recipe["card"];
  Write(data / "army_cards.json", cards);
  nlohmann::json battle = Read(data / "battle.json");
  battle["prices"]["soldier"][slot] = recipe["price"];
  Write(data / "battle.json", battle);

  const fs::path trace = dir / "t.jsonl";
  testing_support::CommandResult r;
  {
    ContentOverride content(data);
    const std::string slotText = std::to_string(slot);
    r = testing_support::RunBulwark({"--data-dir", (dir / "store").string(), "sim", "--stage", "1", "--seed", "1",
                                     "--card-level", "1", "--only-kind", slotText, "--max-seconds", "120", "--trace",
                                     trace.string()});
  }
  ASSERT_EQ(r.status, 0) << r.err;
  // Its skin names a material the library has, so it is not drawn as the missing stand-in.
  EXPECT_EQ(r.err.find("no material named"), std::string::npos) << r.err;

  // Every card at level 1 and only the slot's kind bought: a player soldier deals the kind's
  // damage plus one to the tower, a value no stock kind reaches.
  const int towerDamage = recipe["kind"]["damage"].get<int>() + 1;
  int bought = 0, spawned = 0, towerHits = 0;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json e = nlohmann::json::parse(line);
    if (e["ev"] == "purchase" && e["what"] == "soldier" && e["kind"] == slot) {
      EXPECT_EQ(e["price"], recipe["price"]);
      ++bought;
    }
    if (e["ev"] == "spawn" && e["side"] == "player" && e["kind"] == slot) ++spawned;
    if (e["ev"] == "tower_hit" && e["side"] == "enemy" && e["damage"] == towerDamage) ++towerHits;
  }
  EXPECT_GE(bought, 3);
  EXPECT_GE(spawned, bought);
  EXPECT_GE(towerHits, 3) << r.out;
}

}  // namespace
