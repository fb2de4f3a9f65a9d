/*
 * Plays battles through the command line's sim command and checks what a run leaves behind: the
 * printed result lines, the trace of events and the preference store. Sim points each run at the
 * test's own directory, and Trace and Stored then read the files found there, so they are called
 * after the run they describe. Trace reads one fixed file name, which a test has to pass to
 * --trace itself. Most tests compare two of these sources with each other, for instance the events
 * counted in the trace with the totals printed or stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/CommandLineRun.h"
#include "support/TempDir.h"

namespace {

using Result = testing_support::CommandResult;
using testing_support::RunBulwark;

class SimCommandTest : public ::testing::Test {
 protected:
  // Puts the data directory and the command in front, so callers pass only sim's own options.
  // Several calls in one test share the directory and with it the store.
  Result Sim(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", dir_.path().string(), "sim"});
    return RunBulwark(args);
  }
  // Expects one whole JSON value per line: parse throws on a broken or empty line, which fails the
  // test. If there is no file the result is empty.
  std::vector<nlohmann::json> Trace() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(dir_.path() / "t.jsonl");
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // Gives -1 for a key that is not stored. The key must hold a 32-bit integer, since std::get
  // throws on a value of another type.
  int Stored(const char* key) const {
    auto db = platform::SqliteDatabase::Open(dir_.path() / "prefs.sqlite3");
    platform::SqlitePreferenceStore store(*db);
    const engine::PrefValue* v = store.Find(key);
    return v ? std::get<std::int32_t>(*v) : -1;
  }
  testing_support::TempDir dir_;
};

TEST_F(SimCommandTest, AFreshStagePlaysItsSceneWithTheTutorialsMarkedDoneAndTracesIt) {
  const std::string trace = (dir_.path() / "t.jsonl").string();
  Result r = Sim(
      {"--stage", "3", "--seed", "1", "--max-seconds", "12", "--trace", trace, "--json", "--player", "none"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json line = nlohmann::json::parse(r.out);
  EXPECT_EQ(line["stage"], 3);
  // The scene number is one above the stage here: stage 3 plays scene 4, as stage 1 plays scene 2
  // in the tests below.
  EXPECT_EQ(line["scene"], 4);
  EXPECT_EQ(line["result"], "timeout");
  EXPECT_GE(line["clock"].get<float>(), 12.0f);
  EXPECT_GE(line["spawned"]["enemy"].get<int>(), 1);  // the opponent is at work by 12 s
  // The battle ran out of time, so the stored stage stays at 3; a win would have moved it on.
  EXPECT_EQ(Stored("fakeLevel"), 3);
  EXPECT_EQ(Stored("CurrentPlayed"), 3);
  EXPECT_EQ(Stored("lastPlayedLevel"), 4);
  EXPECT_EQ(Stored("Tutorial"), 1);
  EXPECT_EQ(Stored("SoldierCardLevel0"), 1);

  const std::vector<nlohmann::json> events = Trace();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0]["ev"], "scene");
  EXPECT_EQ(events[0]["index"], 4);
  bool fight = false, spawn = false;
  float last = 0.0f;
  for (const auto& e : events) {
    EXPECT_GE(e["t"].get<float>(), last);  // written as things happen
    last = e["t"].get<float>();
    fight |= e["ev"] == "fight_start";
    if (e["ev"] == "spawn") {
      spawn = true;
      EXPECT_TRUE(e["side"] == "player" || e["side"] == "enemy");
    }
  }
  EXPECT_TRUE(fight);
  EXPECT_TRUE(spawn);
}

TEST_F(SimCommandTest, AnIdlePlayerLosesStageOneOnTheFullTimeLine) {
  const std::string trace = (dir_.path() / "t.jsonl").string();
  // No --max-seconds here, because the battle has to reach its own end for the events after the
  // defeat to be traced.
  Result r = Sim({"--stage", "1", "--seed", "1", "--trace", trace, "--player", "none"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("stage 1 scene 2 defeat"), std::string::npos) << r.out;
  // -1 marks an event that never came: the ASSERT on end catches one, and a missing result screen
  // would make screen - end negative and fail its check.
  float end = -1, screen = -1;
  std::vector<float> blasts;
  for (const auto& e : Trace()) {
    if (e["ev"] == "level_end") end = e["t"];
    if (e["ev"] == "blast") blasts.push_back(e["t"]);
    if (e["ev"] == "result_screen") screen = e["t"];
  }
  ASSERT_GE(end, 0.0f);
  ASSERT_EQ(blasts.size(), 3u);
  // If the level ends at 90.0 s, the blasts must come at 90.0, 90.5 and 91.0 and the result screen
  // at 92.0, each within 0.02 s.
  EXPECT_NEAR(blasts[0] - end, 0.0f, 0.02f);
  EXPECT_NEAR(blasts[1] - end, 0.5f, 0.02f);
  EXPECT_NEAR(blasts[2] - end, 1.0f, 0.02f);
  EXPECT_NEAR(screen - end, 2.0f, 0.02f);
}

TEST_F(SimCommandTest, TheBuyerSpendsItsMoneyThroughThePurchaseButtons) {
  const std::string trace = (dir_.path() / "t.jsonl").string();
  Result r = Sim({"--max-seconds", "25", "--trace", trace, "--json", "--player", "buyer"});
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json line = nlohmann::json::parse(r.out);
  int purchases = 0, spawnedByPurchase = 0;
  for (const auto& e : Trace()) {
    if (e["ev"] == "purchase") {
      ++purchases;
      EXPECT_GE(e["money"].get<int>(), 0);
    }
    // Counts each spawn event on the player's side, which is what the printed total is compared
    // with; nothing here ties a single spawn to a single purchase.
    if (e["ev"] == "spawn" && e["side"] == "player") ++spawnedByPurchase;
  }
  EXPECT_GE(purchases, 3);
  EXPECT_GE(spawnedByPurchase, 3);
  EXPECT_EQ(line["spawned"]["player"].get<int>(), spawnedByPurchase);
}

// Unwatched, the fallen are left standing and the health bars never look for scenery; with
// deaths and a strike in the first 40 s, nothing of the battle may change for it.
TEST_F(SimCommandTest, ABattleNobodyWatchesPlaysTheSameAsAWatchedOne) {
  std::string traces[2];
  // Run 0 is the unwatched battle and run 1 adds --seen. Both write to the same path, so the text
  // is taken in before the next run starts.
  for (int seen = 0; seen < 2; ++seen) {
    const std::string trace = (dir_.path() / "t.jsonl").string();
    std::vector<std::string> args{"--stage", "1", "--seed", "1", "--max-seconds", "40", "--trace", trace};
    if (seen) args.push_back("--seen");
    Result r = Sim(args);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(trace);
    std::ostringstream text;
    text << in.rdbuf();
    traces[seen] = text.str();
  }
  // The comparison below only tells something if deaths and a strike really happened, so both are
  // looked for first.
  EXPECT_NE(traces[0].find("\"ev\":\"death\""), std::string::npos);
  EXPECT_NE(traces[0].find("\"ev\":\"bomb\""), std::string::npos);
  EXPECT_EQ(traces[0], traces[1]);
}

TEST_F(SimCommandTest, SeveralBattlesOfOneStageEachStartFromTheSameStore) {
  Result r = Sim({"--stage", "1", "--battles", "3", "--json", "--max-seconds", "150"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<nlohmann::json> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& line : lines) {
    EXPECT_EQ(line["stage"], 1);
    EXPECT_EQ(line["scene"], 2);
    EXPECT_EQ(line["opponent"], 1) << "a won battle must not raise the next one's opponent";
    EXPECT_EQ(line["result"], "victory");
    EXPECT_EQ(line["levels"]["soldier"][0], 1);
  }
  // What is left is the prepared store plus the last battle's win: one stage on, one chest.
  EXPECT_EQ(Stored("fakeLevel"), 2);
  // Stored gives -1 for a card that was never stored, and max turns that into 0 so that absent
  // cards do not lower the sum.
  int cards = 0;
  for (const char* key : {"SoldierCard", "SkillCard"})
    for (int i = 0; i < 5; ++i) cards += std::max(0, Stored((std::string(key) + std::to_string(i)).c_str()));
  EXPECT_GE(cards, 2 + 3);
  EXPECT_LE(cards, 2 + 9);
}

TEST_F(SimCommandTest, ACampaignPlaysThroughTheArmyAndCardsScreensRaisingAndEquippingCards) {
  const std::string trace = (dir_.path() / "t.jsonl").string();
  Result r = Sim({"--campaign", "--stages", "3", "--json", "--trace", trace});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<nlohmann::json> lines;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 4u) << r.out;  // three won battles and the summary
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(lines[static_cast<size_t>(i)]["stage"], i + 1);
    EXPECT_EQ(lines[static_cast<size_t>(i)]["result"], "victory");
  }
  // The stage reached is the one after the last win: stages 1 to 3 are won, so it reads 4.
  EXPECT_EQ(lines[3]["summary"]["reached"], 4);
  EXPECT_EQ(lines[3]["summary"]["wins"], 3);

  // Between the battles the menu's scene came, and its upgrade buttons raised cards.
  std::vector<int> scenes;
  int raised = 0;
  for (const auto& e : Trace()) {
    if (e["ev"] == "scene_load") scenes.push_back(e["index"]);
    if (e["ev"] == "card_level") ++raised;
  }
  // Scenes 2, 3 and 4 are the battles and 1 is the menu between them. The menu does not come after
  // the last battle, as the campaign is over by then.
  EXPECT_EQ(scenes, (std::vector<int>{2, 1, 3, 1, 4}));
  EXPECT_GE(raised, 1);

  // The store, read as a tester reads it, holds more card levels than the two a new army has.
  Result prefs = RunBulwark({"--data-dir", dir_.path().string(), "prefs", "list"});
  ASSERT_EQ(prefs.status, 0) << prefs.err;
  int levels = 0;
  std::vector<int> slots;
  std::istringstream rows(prefs.out);
  // Reads three fields split at white space, so it depends on keys, types and values being printed
  // without spaces, the JSON value of equippedSkills included.
  for (std::string key, type, value; rows >> key >> type >> value;) {
    if (key.find("CardLevel") != std::string::npos) levels += std::stoi(value);
    if (key == "equippedSkills") slots = nlohmann::json::parse(value)["list"].get<std::vector<int>>();
  }
  EXPECT_GT(levels, 2) << prefs.out;
  // Ties the trace to the store: each card_level event must have added exactly one level to the
  // two at the start, so three raises would make 5.
  EXPECT_EQ(levels, 2 + raised);
  // The CARDS screen came too: both slots open from the first stage hold a card (a free pack
  // bought them), the two that open later are still empty.
  ASSERT_EQ(slots.size(), 4u) << prefs.out;
  // -1 stands for an empty slot. The two filled ones must also differ, since one card may not sit
  // in both.
  EXPECT_NE(slots[0], -1);
  EXPECT_NE(slots[1], -1);
  EXPECT_NE(slots[0], slots[1]);
  EXPECT_EQ(slots[2], -1);
  EXPECT_EQ(slots[3], -1);
}

TEST_F(SimCommandTest, ANewcomerWhoDoesWhatTheTutorialShowsWinsTheFirstBattleAndFinishesTheLesson) {
  const std::string trace = (dir_.path() / "t.jsonl").string();
  // A seed whose battle is one of the shorter ones, to keep the suite quick.
  Result r =
      Sim({"--stage", "1", "--tutorial", "--player", "novice", "--seed", "8", "--trace", trace, "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(nlohmann::json::parse(r.out)["result"], "victory") << r.out;
  EXPECT_EQ(Stored("Tutorial"), 1);
  EXPECT_EQ(Stored("TrenchTutorial"), 1);
  std::vector<int> steps;
  std::vector<std::string> captions;
  bool skill = false, ownTarget = false;
  // The events are const here, and operator[] on a const json object must not be given a key it
  // lacks. So the event's name is tested before its own fields are read, and contains guards the
  // optional lesson.
  for (const auto& e : Trace()) {
    // Events that carry a lesson field are left out, so steps holds only the states of the main
    // tutorial. The exact comparison below then shows that each state came once and in order.
    if (e["ev"] == "tutorial" && !e.contains("lesson")) steps.push_back(e["state"]);
    if (e["ev"] == "caption") captions.push_back(e["text"]);
    // A skill purchase of kind 0 is let through; one of another kind means the player strayed from
    // what was shown.
    skill |= e["ev"] == "purchase" && e["what"] == "skill" && e["kind"] != 0;
    // Targets only while the lesson asks for them: the second line, then the tower.
    if (e["ev"] == "target") ownTarget |= !(e["target"] == "tower" || e["index"] == 1);
  }
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.front(), "TAP & HOLD TO SET TARGET");
  // The last caption is empty, which shows that the text was taken down when the lesson ended.
  EXPECT_EQ(captions.back(), "");
  EXPECT_FALSE(skill);
  EXPECT_FALSE(ownTarget);
}

TEST_F(SimCommandTest, TheDataDirectoryMayComeBeforeOrAfterTheCommand) {
  testing_support::TempDir other;
  const std::vector<std::string> sim = {"--stage", "2", "--seed", "1", "--max-seconds", "6", "--json"};
  // The two runs have the same options and seed but separate directories, so equal output also
  // shows that the place of the store has no effect on the battle.
  std::vector<std::string> after = {"sim"}, before = {"--data-dir", other.path().string(), "sim"};
  after.insert(after.end(), sim.begin(), sim.end());
  after.insert(after.end(), {"--data-dir", dir_.path().string()});
  before.insert(before.end(), sim.begin(), sim.end());
  Result a = RunBulwark(after), b = RunBulwark(before);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(Stored("fakeLevel"), 2);  // the store went where the option said
  EXPECT_TRUE(std::filesystem::exists(other.path() / "prefs.sqlite3"));
}

TEST_F(SimCommandTest, BadArgumentsExitWithTwo) {
  // The first list names its type, and the bare braces after it take theirs from it. Each list
  // must be turned down with status 2: numbers out of range, text that is no number, unknown names
  // and options, and --campaign, accepted on its own above, together with --audio-out.
  for (std::vector<std::string> args : {std::vector<std::string>{"--stage", "0"},
                                        {"--battles", "x"},
                                        {"--player", "robot"},
                                        {"--max-seconds", "-1"},
                                        {"--frobnicate"},
                                        {"--stages", "0"},
                                        {"--field", "9"},
                                        {"--only-kind", "5"},
                                        {"--card-level", "0"},
                                        {"--campaign", "--audio-out", "mix.wav"}}) {
    Result r = Sim(args);
    EXPECT_EQ(r.status, 2) << args[0];
  }
}

}  // namespace
