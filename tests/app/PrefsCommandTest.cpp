/*
 * Runs the prefs command on a store in a temporary directory and checks its exit status, its
 * output and what the store holds afterwards. Prefs puts the data directory in front of the
 * command, so the runs made through it within a test share one store, and a later get or list
 * shows what an earlier run left. In these tests status 2 means the arguments were refused, and
 * status 1 that the command could not be carried out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/CommandLineRun.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/SqlitePeek.h"
#include "support/TempDir.h"

namespace {

using testing_support::SqlitePeek;

using Result = testing_support::CommandResult;
using testing_support::RunBulwark;

class PrefsCommandTest : public ::testing::Test {
 protected:
  Result Prefs(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", dir_.path().string(), "prefs"});
    return RunBulwark(args);
  }
  testing_support::TempDir dir_;
};

TEST_F(PrefsCommandTest, SetGetListAndResetWorkOnTheGamesStore) {
  EXPECT_EQ(Prefs({"set", "money", "int", "-5"}).status, 0);
  EXPECT_EQ(Prefs({"set", "soundVolume", "float", "0.25"}).status, 0);
  EXPECT_EQ(Prefs({"set", "equippedSkills", "string", R"({"list":[-1,1]})"}).status, 0);
  EXPECT_EQ(Prefs({"get", "money"}).out, "-5\n");
  EXPECT_EQ(Prefs({"get", "soundVolume"}).out, "0.25\n");
  // The list comes in key order, not in the order the values were set.
  EXPECT_EQ(Prefs({"list"}).out,
            "equippedSkills\tstring\t{\"list\":[-1,1]}\nmoney\tint\t-5\nsoundVolume\tfloat\t0.25\n");
  // Read past the command, so that a set and a get that agree on a wrong format still fail here.
  EXPECT_EQ(SqlitePeek(dir_ / "prefs.sqlite3", "SELECT type, value FROM prefs WHERE key = 'money'"),
            (std::vector<std::vector<std::string>>{{"int", "-5"}}));

  // Keys are case-sensitive: only money was set.
  Result missing = Prefs({"get", "Money"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("\"Money\""), std::string::npos) << missing.err;

  Result unconfirmed = Prefs({"reset"});
  EXPECT_EQ(unconfirmed.status, 2);
  EXPECT_NE(unconfirmed.err.find("--yes"), std::string::npos);
  EXPECT_EQ(Prefs({"get", "money"}).out, "-5\n") << "reset without --yes must keep the store";
  EXPECT_EQ(Prefs({"reset", "--yes"}).status, 0);
  EXPECT_EQ(Prefs({"list"}).out, "");
}

TEST_F(PrefsCommandTest, BadArgumentsExitWithTwoAndChangeNothing) {
  // Among these, 99999999999 is too big for a 32-bit int, nan is refused although C++ float
  // parsing accepts it, and the empty list is prefs with no subcommand.
  const std::vector<std::vector<std::string>> bad = {
      {"set", "money", "int", "12abc"},
      {"set", "money", "int", "99999999999"},
      {"set", "money", "int", ""},
      {"set", "v", "float", "loud"},
      {"set", "v", "float", "nan"},
      {"set", "money", "long", "1"},
      {"set", "money", "int"},
      {"get"},
      {"frobnicate"},
      {},
  };
  for (const auto& args : bad) {
    Result r = Prefs(args);
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_EQ(r.status, 2) << joined;
    EXPECT_FALSE(r.err.empty()) << joined;
  }
  EXPECT_EQ(Prefs({"list"}).out, "");
}

TEST_F(PrefsCommandTest, AnUnusableDataDirectoryIsAClearErrorNotASilentRun) {
  // A plain file stands where a directory is needed, so the path below it cannot be created.
  std::ofstream(dir_ / "file") << "x";
  std::string bad = (dir_ / "file" / "data").string();
  Result r = RunBulwark({"--data-dir", bad, "prefs", "set", "money", "int", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
}

TEST_F(PrefsCommandTest, AStoreInUseByARunningGameIsReportedNotChanged) {
  EXPECT_EQ(Prefs({"set", "money", "int", "7"}).status, 0);
  {
    // The block holds the store open as a running game would, and closes it before the last get.
    auto game = platform::SqliteDatabase::Open(dir_ / "prefs.sqlite3");
    platform::SqlitePreferenceStore running(*game);
    Result r = Prefs({"set", "money", "int", "9000"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("in use"), std::string::npos) << r.err;
    EXPECT_EQ(*running.Find("money"), engine::PrefValue(std::int32_t{7}));
  }
  EXPECT_EQ(Prefs({"get", "money"}).out, "7\n");
}

TEST_F(PrefsCommandTest, TheDataDirectoryComesFromTheEnvironmentWithoutTheOption) {
  const char* old = std::getenv("BULWARK_DATA_DIR");
  // Copied at once, because setenv may invalidate the pointer from getenv. The old value goes back
  // before the checks, so later tests do not see this directory.
  std::string saved = old ? old : "";
  ::setenv("BULWARK_DATA_DIR", (dir_ / "from-env").c_str(), 1);
  Result r = RunBulwark({"prefs", "set", "fakeLevel", "int", "3"});
  if (old) {
    ::setenv("BULWARK_DATA_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("BULWARK_DATA_DIR");
  }
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      SqlitePeek(dir_ / "from-env" / "prefs.sqlite3", "SELECT value FROM prefs WHERE key = 'fakeLevel'"),
      (std::vector<std::vector<std::string>>{{"3"}}));
}

}  // namespace
