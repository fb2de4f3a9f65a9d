/*
 * Checks how SerializedList turns a list into JSON text under a PlayerPrefs key and back. Saving
 * replaces the whole text, and loading replaces the whole list, leaving it empty when the key is
 * absent or the text cannot be read. Unreadable text is logged and copied to a key of its own, so
 * that the next save cannot destroy the last trace of a player's progress. Progress stands in for
 * a record type and shows the two conversion functions such an element needs.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PlayerPrefs.h"
#include "game/persistence/SerializedList.h"
#include "support/LogCapture.h"
#include "support/StoreFixture.h"

namespace {

using engine::PlayerPrefs;
using game::SerializedList;

// Shaped like a card's saved progress: members stored as id, count, level.
struct Progress {
  int id = 0;
  int count = 0;
  int level = 0;
  // Lets whole vectors of records be compared in the checks.
  bool operator==(const Progress&) const = default;
};
// Found by nlohmann::json through the argument's namespace. The ordered type keeps members as
// listed here, where the plain one would sort them and change the stored text.
void to_json(nlohmann::ordered_json& j, const Progress& p) {
  j = nlohmann::ordered_json{{"id", p.id}, {"count", p.count}, {"level", p.level}};
}
void from_json(const nlohmann::ordered_json& j, Progress& p) {
  // at() throws when a member is missing, which is what makes an incomplete card unreadable
  // instead of filling it with zeros.
  j.at("id").get_to(p.id);
  j.at("count").get_to(p.count);
  j.at("level").get_to(p.level);
}

class SerializedListTest : public testing_support::StoreFixture {};

TEST_F(SerializedListTest, ListsAreStoredInTheCompactForm) {
  SerializedList<int>(std::vector<int>{2, -1, 0}).Save("equippedSkills");
  // An empty list is still written, as a record with an empty array, which keeps it apart from an
  // absent key.
  SerializedList<int>().Save("empty");
  SerializedList<Progress> cards;
  cards.Add({0, 5, 1});
  cards.Add({1, 0, 0});
  SerializedList<Progress>::SaveStatic(cards, "skillLevels");

  EXPECT_EQ(PlayerPrefs::GetString("equippedSkills"), R"({"list":[2,-1,0]})");
  EXPECT_EQ(PlayerPrefs::GetString("empty"), R"({"list":[]})");
  EXPECT_EQ(PlayerPrefs::GetString("skillLevels"),
            R"({"list":[{"id":0,"count":5,"level":1},{"id":1,"count":0,"level":0}]})");
}

TEST_F(SerializedListTest, ListsComeBackInOrderAfterARestart) {
  SerializedList<int>().Save("empty");
  // Negative and repeated values have to survive, each in its place.
  SerializedList<int>(std::vector<int>{-1, 3, -1, -7}).Save("slots");
  SerializedList<Progress>(std::vector<Progress>{{2, 3, 1}, {0, 0, 0}}).Save("cards");
  Restart();

  // Starts with an element so that a count of 0 proves the load emptied it.
  SerializedList<int> empty(std::vector<int>{9});
  empty.Load("empty");
  EXPECT_EQ(empty.Count(), 0);
  SerializedList<int> slots;
  slots.Load("slots");
  EXPECT_EQ(slots.list, (std::vector<int>{-1, 3, -1, -7}));
  SerializedList<Progress> cards;
  SerializedList<Progress>::LoadStatic(cards, "cards");
  EXPECT_EQ(cards.list, (std::vector<Progress>{{2, 3, 1}, {0, 0, 0}}));
  // Members in another order are still the same record.
  PlayerPrefs::SetString("cards", R"({"list":[{"level":4,"id":1,"count":2}]})");
  cards.Load("cards");
  EXPECT_EQ(cards.list, (std::vector<Progress>{{1, 2, 4}}));
}

TEST_F(SerializedListTest, SavingOverwritesAndLoadingReplaces) {
  SerializedList<int>(std::vector<int>{1, 2, 3, 4}).Save("slots");
  // The shorter list leaves nothing of the four earlier elements.
  SerializedList<int>(std::vector<int>{5}).Save("slots");
  EXPECT_EQ(PlayerPrefs::GetString("slots"), R"({"list":[5]})");

  SerializedList<int> held(std::vector<int>{7, 8});
  held.Load("slots");
  EXPECT_EQ(held.list, (std::vector<int>{5})) << "loading drops what the record held";
  // An absent key is no reason to keep the old content: the 5 loaded before goes as well.
  held.Load("absent");
  EXPECT_EQ(held.Count(), 0);
  SerializedList<int> viaStatic(std::vector<int>{1});
  SerializedList<int>::LoadStatic(viaStatic, "absent");
  EXPECT_EQ(viaStatic.Count(), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("absent")) << "loading an absent key writes nothing";
}

TEST_F(SerializedListTest, TheRecordSharesItsListAndChecksIndexes) {
  SerializedList<int> record(std::vector<int>{1, 2});
  // The conversion gives a reference to the record's own vector, so the push below also shows
  // through the record.
  std::vector<int>& plain = record;
  plain.push_back(3);
  record[0] = 10;
  EXPECT_EQ(record.Count(), 3);
  EXPECT_EQ(plain[0], 10);
  // After the push the valid indexes are 0 to 2; both sides of that range throw.
  EXPECT_THROW(record[3], std::out_of_range);
  EXPECT_THROW(record[-1], std::out_of_range);
}

TEST_F(SerializedListTest, UnreadableTextLoadsEmptyAndIsKeptUnderItsOwnKey) {
  // Numbers are refused and not bent to fit: 1.5 would lose its fraction, and 4294967296 is 2 to
  // the 32nd, which cut to 32 bits would turn into 0. One bad element makes the whole list
  // unreadable.
  const char* texts[] = {
      "",                              // empty
      "not json",                      // not JSON
      R"({"list":[1,2)",               // cut short
      "{}",                            // no list
      "[1,2]",                         // not a record
      R"({"list":"1,2"})",             // list of the wrong kind
      R"({"list":[1,"two"]})",         // element of the wrong kind
      R"({"list":[1.5]})",             // not an int
      R"({"list":[4294967296]})",      // beyond 32 bits
      R"({"list":[1e20]})",            // beyond int range as a float: refused before converting
      R"({"list":[-9223372036854775808]})",
      R"({"list":[{"id":0,"count":18446744073709551615,"level":1}]})",
      R"({"list":[1],"extra":true})",  // more than the record
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Without this the copy of an earlier text would still hold the first backup name, and the
    // next copy would get a numbered one.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("equippedSkills", text);
    // Made anew for each text, so the single problem expected below belongs to this load.
    testing_support::LogCapture log;
    SerializedList<int> slots(std::vector<int>{4});
    slots.Load("equippedSkills");
    EXPECT_EQ(slots.Count(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("equippedSkills.unreadable", "absent"), text);
    EXPECT_EQ(PlayerPrefs::GetString("equippedSkills"), text) << "the original stays until the game saves";
    ASSERT_EQ(log.Problems().size(), 1u);
    EXPECT_NE(log.Problems()[0].find("\"equippedSkills\""), std::string::npos) << log.Problems()[0];
  }

  // Cards with a missing member are unreadable too.
  PlayerPrefs::SetString("skillLevels", R"({"list":[{"id":0,"count":5}]})");
  SerializedList<Progress> cards;
  SerializedList<Progress>::LoadStatic(cards, "skillLevels");
  EXPECT_EQ(cards.Count(), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("skillLevels.unreadable"));
}

TEST_F(SerializedListTest, AnEarlierUnreadableTextIsNeverOverwritten) {
  testing_support::LogCapture log;
  PlayerPrefs::SetString("slots", "first");
  SerializedList<int>().Load("slots");
  SerializedList<int>().Load("slots");  // same text again: nothing new to keep
  PlayerPrefs::SetString("slots", "second");
  SerializedList<int>().Load("slots");
  PlayerPrefs::SetInt("slots", 3);  // not a text at all: reported, left alone
  SerializedList<int>().Load("slots");

  EXPECT_EQ(PlayerPrefs::GetString("slots.unreadable"), "first");
  EXPECT_EQ(PlayerPrefs::GetString("slots.unreadable-2"), "second");
  EXPECT_EQ(PlayerPrefs::GetInt("slots"), 3);
  EXPECT_EQ(Keys(), (std::vector<std::string>{"slots", "slots.unreadable", "slots.unreadable-2"}));
  // One report for each of the four loads. The repeated text makes no second copy but is still
  // reported.
  EXPECT_EQ(log.Problems().size(), 4u);
}

}  // namespace
