/*
 * Runs the sweep command as a user would and compares the files it writes. A sweep split into
 * shards must give, once the pieces are joined in order, the same bytes as the sweep run whole,
 * for single battles and for campaigns alike. Other tests feed a sweep to the plotting script,
 * check that bad options are refused, and check the win rate interval directly. Most runs use no
 * player and a short time limit, which keeps them quick and their outcome known.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/SweepSummary.h"
#include "support/CommandLineRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunBulwark;

// A file that cannot be opened reads as an empty string, so a missing output shows up in the
// comparisons and not here.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SweepCommandTest : public ::testing::Test {
 protected:
  // Runs a small sweep of 2 stages with 2 battles each, 4 battles in all, into its own directory
  // under dir_. The extra options go after the common ones.
  testing_support::CommandResult Sweep(const std::string& out, std::vector<std::string> more) {
    std::vector<std::string> args = {"sweep", "--stages", "1-2", "--battles", "2", "--max-seconds", "3", "--player",
                                     "none", "--out", (dir_ / out).string()};
    args.insert(args.end(), more.begin(), more.end());
    return RunBulwark(args);
  }
  testing_support::TempDir dir_;
};

TEST_F(SweepCommandTest, ShardsConcatenateIntoExactlyTheRowsOfTheWholeSweep) {
  auto whole = Sweep("whole", {"--jobs", "2"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::string joined;
  for (const char* shard : {"1/3", "2/3", "3/3"}) {
    // The first character of the shard is its number, so "2/3" writes to shard2 and no shard
    // overwrites another. Four battles over three shards also makes the split uneven.
    const std::string out = std::string("shard") + shard[0];
    auto r = Sweep(out, {"--shard", shard});
    ASSERT_EQ(r.status, 0) << shard << ": " << r.err;
    joined += ReadAll(dir_ / out / "battles.csv");
  }
  const std::string rows = ReadAll(dir_ / "whole" / "battles.csv");
  // Equality also means that the header line comes once, at the very start, and is not repeated by
  // the later shards.
  EXPECT_EQ(joined, rows);
  int lines = 0;
  for (char c : rows) lines += c == '\n';
  // One header line and 2 stages times 2 battles.
  EXPECT_EQ(lines, 1 + 4);
  EXPECT_EQ(rows.rfind("stage,scene,seed,player,result,clock,", 0), 0u);
  EXPECT_NE(rows.find("\n2,3,2,none,timeout,"), std::string::npos);  // stage 2, scene 3, seed 1 + battle 1

  // The summary of the joined shards is the whole sweep's.
  fs::create_directories(dir_ / "joined");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the command below reads it.
  std::ofstream(dir_ / "joined" / "battles.csv") << joined;
  ASSERT_EQ(RunBulwark({"sweep", "--summarize", "--out", (dir_ / "joined").string()}).status, 0);
  const std::string summary = ReadAll(dir_ / "whole" / "summary.csv");
  EXPECT_EQ(ReadAll(dir_ / "joined" / "summary.csv"), summary);
  EXPECT_NE(summary.find("\n1,2,0,0,2,0.0000,0.0000,"), std::string::npos) << summary;
}

TEST_F(SweepCommandTest, ThePlotToolDrawsBothPicturesOfASweep) {
  // Debian's interpreter carries the packaged matplotlib; a python3 earlier on PATH (a version
  // manager's, say) may not.
  std::string python;
  // The command gives 0 only if the interpreter starts and the import works, so the first
  // candidate that passes is used.
  for (const char* candidate : {"/usr/bin/python3", "python3"})
    if (std::system((std::string(candidate) + " -c 'import matplotlib' >/dev/null 2>&1").c_str()) == 0) {
      python = candidate;
      break;
    }
  if (python.empty())
    GTEST_SKIP() << "no python3 with matplotlib here (scripts/install-deps.sh installs python3-matplotlib)";
  ASSERT_EQ(Sweep("plot", {"--jobs", "2"}).status, 0);
  const std::string tool = std::string(BULWARK_DATA_DIR_DEFAULT) + "/../tools/plot_sweep.py";
  const std::string command = python + " " + tool + " " + (dir_ / "plot").string() + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* png : {"winrate.png", "kinds.png"}) {
    const std::string head = ReadAll(dir_ / "plot" / png).substr(0, 8);
    // These eight bytes open every PNG file. They show that a picture of the right format was
    // written, not what it depicts.
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n") << png;
  }
}

TEST_F(SweepCommandTest, CampaignShardsConcatenateIntoTheWholeCampaignSweep) {
  // The same idea as Sweep, but with campaigns in place of separate battles and a limit of one
  // second.
  auto run = [&](const std::string& out, std::vector<std::string> more) {
    std::vector<std::string> args = {"sweep", "--stages", "1-2", "--campaigns", "2", "--max-seconds", "1",
                                     "--player", "none", "--out", (dir_ / out).string()};
    args.insert(args.end(), more.begin(), more.end());
    return RunBulwark(args);
  };
  auto whole = run("campaigns", {"--jobs", "2"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::string joined;
  for (const char* shard : {"1/2", "2/2"}) {
    auto r = run(std::string("campaign") + shard[0], {"--shard", shard});
    ASSERT_EQ(r.status, 0) << r.err;
    joined += ReadAll(dir_ / (std::string("campaign") + shard[0]) / "battles.csv");
  }
  const std::string rows = ReadAll(dir_ / "campaigns" / "battles.csv");
  EXPECT_EQ(joined, rows);
  // Nobody plays, so both campaigns (seeds 1 and 2) end on stage 1.
  EXPECT_NE(rows.find("\n1,2,1,none,"), std::string::npos);
  EXPECT_NE(rows.find("\n1,2,2,none,"), std::string::npos);
  // The newline ties the match to the start of a row, so a 2 in another column does not count.
  // Such a row would mean that a campaign had gone on to stage 2.
  EXPECT_EQ(rows.find("\n2,"), std::string::npos);
}

TEST_F(SweepCommandTest, BadRangesAndShardsAreRefusedWithStatusTwo) {
  // In turn: a range that runs backwards, a stage that is no number, a shard beyond the count, a
  // shard below 1 and a shard without a count. The error must name the option at fault.
  for (std::vector<std::string> bad : {std::vector<std::string>{"--stages", "3-1"}, {"--stages", "x"},
                                       {"--shard", "5/4"}, {"--shard", "0/2"}, {"--shard", "2"}}) {
    std::vector<std::string> args = {"sweep", "--out", (dir_ / "bad").string()};
    args.insert(args.end(), bad.begin(), bad.end());
    auto r = RunBulwark(args);
    EXPECT_EQ(r.status, 2) << bad[0] << " " << bad[1];
    EXPECT_NE(r.err.find(bad[0]), std::string::npos) << r.err;
  }
}

TEST(SweepSummaryTest, TheWinRateIntervalIsWilsons) {
  // The expected values use z = 1.96, whose square is 3.8416. For 4 wins of 4 the low end is 4 /
  // (4 + 3.8416) = 0.5101, so even a perfect record is not taken as certain. With no battles the
  // interval is the whole range from 0 to 1.
  struct Case {
    int wins, n;
    double low, high;
  } cases[] = {{0, 10, 0.0, 0.2775}, {5, 10, 0.2366, 0.7634}, {10, 10, 0.7225, 1.0}, {4, 4, 0.5101, 1.0}, {0, 0, 0.0, 1.0}};
  for (const Case& c : cases) {
    // Both start outside the range of a rate, so a result that is never written fails the checks.
    double low = -1.0, high = -1.0;
    app::SweepSummary::WilsonInterval(c.wins, c.n, low, high);
    EXPECT_NEAR(low, c.low, 1e-4) << c.wins << "/" << c.n;
    EXPECT_NEAR(high, c.high, 1e-4) << c.wins << "/" << c.n;
  }
}

}  // namespace
