/*
 * Checks that battles spread over worker processes give the same output, trace and stored
 * preferences as battles played in one. Play runs a batch of three in its own directory and
 * gathers all three results for comparison. The other tests cover the pieces beneath: an outcome
 * encoded and decoded again without loss, and the summary line built from added outcomes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/SimBatch.h"
#include "app/SimCommand.h"
#include "support/CommandLineRun.h"
#include "support/TempDir.h"

namespace {

using testing_support::RunBulwark;

// Binary mode keeps the bytes as written for the exact comparison; a file that cannot be opened
// reads as an empty string.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Batch {
  testing_support::CommandResult result;
  std::string trace;
  std::string store;  // every stored preference the batch left behind
};

Batch Play(const std::string& jobs) {
  testing_support::TempDir dir;
  const std::string trace = (dir.path() / "t.jsonl").string();
  // Values in a braced list are evaluated from left to right, so the batch has finished before its
  // trace is read and its preferences are listed.
  Batch b{RunBulwark({"--data-dir", dir.path().string(), "sim", "--stage", "1", "--seed", "3", "--battles", "3",
                      "--max-seconds", "5", "--jobs", jobs, "--trace", trace}),
          ReadFile(trace), RunBulwark({"--data-dir", dir.path().string(), "prefs", "list"}).out};
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(std::filesystem::exists(trace + ".battle" + std::to_string(i))) << "every part is taken in";
  return b;
}

TEST(SimBatchTest, BattlesInWorkersPrintAndTraceExactlyWhatOneProcessDoes) {
  const Batch one = Play("1");
  const Batch three = Play("3");
  ASSERT_EQ(one.result.status, 0) << one.result.err;
  ASSERT_EQ(three.result.status, 0) << three.result.err;
  EXPECT_EQ(std::count(one.result.out.begin(), one.result.out.end(), '\n'), 3) << one.result.out;
  EXPECT_EQ(three.result.out, one.result.out);
  EXPECT_EQ(three.trace, one.trace);
  EXPECT_EQ(three.store, one.store);
  EXPECT_NE(one.store.find("money"), std::string::npos) << one.store;
  // One scene event per battle, in battle order: the three battles' traces follow each other.
  size_t scenes = 0;
  for (size_t at = one.trace.find("\"ev\":\"scene\""); at != std::string::npos;
       at = one.trace.find("\"ev\":\"scene\"", at + 1))
    ++scenes;
  EXPECT_EQ(scenes, 3u);
  // The summary goes to the error stream, so its speed, which depends on wall time, cannot upset
  // the comparison of out; only the steady part is matched here.
  EXPECT_NE(three.result.err.find("3 battles: 0 wins, 0 losses, 3 timeouts, mean clock 5.0"), std::string::npos)
      << three.result.err;
}

TEST(SimBatchTest, AnOutcomeCrossesBetweenProcessesBitForBit) {
  app::BattleOutcome o;
  o.stage = 7;
  o.scene = 3;
  o.result = "defeat";
  o.clock = 57.405f;  // a value that two-decimal text would round either way
  o.spawnedPlayer = 12;
  o.spawnedEnemy = 9;
  o.soldierLevels = {2, 1};
  for (bool json : {false, true}) {
    app::BattleOutcome back;
    std::string line;
    ASSERT_TRUE(app::DecodeOutcome(app::EncodeOutcome(o, json), back, line));
    EXPECT_EQ(back.clock, o.clock);
    EXPECT_EQ(back.result, o.result);
    EXPECT_EQ(line, app::FormatOutcome(o, json));
  }
  app::BattleOutcome back;
  std::string line;
  // A record that stops after the result and the clock must be refused, not filled up with
  // defaults.
  EXPECT_FALSE(app::DecodeOutcome("victory 0x1p+2", back, line));
}

TEST(SimBatchTest, TheSummaryCountsEachResultAndTheSpeed) {
  app::SimSummary s;
  for (const char* r : {"victory", "victory", "defeat", "timeout"}) {
    app::BattleOutcome o;
    o.result = r;
    o.clock = 30.0f;
    s.Add(o);
  }
  s.wallSeconds = 0.12;
  // Four battles of 30 s make 120 s of play; 120 / 0.12 gives the 1000x and 120 / 4 the mean.
  EXPECT_EQ(s.Line(), "4 battles: 2 wins, 1 losses, 1 timeouts, mean clock 30.00s, 1000x real time");
}

}  // namespace
