/*
 * Checks that a preference survives the death of its process once the setter has returned. Each
 * round forks a child that writes numbered values and reports them through a pipe, kills it after
 * a random delay, drains the pipe, then reopens the same database and looks up what was reported.
 * SIGKILL ends the process but not the system, so a power cut is not covered.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/sqlite/SqliteDatabase.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "support/TempDir.h"

namespace {

using engine::PrefValue;

// The child: opens the store and writes v0, v1, ... forever, telling the parent each
// number only after its setter has returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int first, int reportFd) {
  alarm(20);  // never outlive a parent that failed to kill us
  try {
    auto db = platform::SqliteDatabase::Open(file);
    platform::SqlitePreferenceStore store(*db);
    for (int v = first;; ++v) {
      store.Set("v" + std::to_string(v), PrefValue(std::int32_t{v}));
      // Set before the report goes out, so "latest" can run ahead of the last reported number but
      // not fall behind it.
      store.Set("latest", PrefValue(std::int32_t{v}));
      // A write this small to a pipe is atomic, so the parent does not see half a number. _exit
      // keeps the forked child from running the test program's exit handlers.
      if (write(reportFd, &v, sizeof v) != sizeof v) _exit(4);
    }
  } catch (...) {
    _exit(3);
  }
}

TEST(PreferenceDurabilityTest, EveryValueReportedAfterItsSetterSurvivesSigkill) {
  testing_support::TempDir dir;
  const std::filesystem::path file = dir / "prefs.sqlite3";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  // Up to 25 ms. A very short delay can kill the child before it reports anything.
  std::uniform_int_distribution<int> delayUs(0, 25000);

  std::vector<int> reported;
  int next = 0;
  constexpr int kRounds = 25;
  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      WriteUntilKilled(file, next, fds[1]);
    }
    // While the parent held its own write end open, the read loop below would never reach end of
    // file.
    close(fds[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Also catches a child that left through _exit or was ended by its alarm.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped on its own: " << status;

    std::size_t before = reported.size();
    int v;
    while (read(fds[0], &v, sizeof v) == sizeof v) reported.push_back(v);
    close(fds[0]);
    // If 41 was the last report, the next child starts at 42, even if 42 was already stored; it
    // then writes the same value again.
    if (reported.size() > before) next = reported.back() + 1;

    // A restarted game sees everything that was reported, whatever the kill interrupted.
    auto db = platform::SqliteDatabase::Open(file);
    platform::SqlitePreferenceStore store(*db);
    for (std::size_t i = before; i < reported.size(); ++i) {
      const PrefValue* found = store.Find("v" + std::to_string(reported[i]));
      ASSERT_NE(found, nullptr) << "lost v" << reported[i] << " in round " << round;
      EXPECT_EQ(*found, PrefValue(std::int32_t{reported[i]}));
    }
    if (!reported.empty()) {
      const PrefValue* latest = store.Find("latest");
      ASSERT_NE(latest, nullptr);
      // The kill may fall between storing 42 and reporting it, so a larger value than the last
      // report is fine.
      EXPECT_GE(std::get<std::int32_t>(*latest), reported.back());
    }
  }
  EXPECT_GT(reported.size(), static_cast<std::size_t>(kRounds)) << "the writers hardly wrote anything";
}

}  // namespace
