#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/BatchRunner.h"

namespace {

using app::BatchRunner;

TEST(BatchRunnerTest, OutputsComeInTaskOrderWhateverOrderTheWorkersFinishIn) {
  int parentState = 41;  // what a worker sees is this process as it stood at the start
  std::vector<int> order;
  std::vector<std::string> texts;
  std::vector<int> progress;
  const bool ok = BatchRunner(4).Run(
      8,
      [&](int i) {
        ::usleep(static_cast<useconds_t>((8 - i) * 3000));  // the last tasks finish first
        const bool fresh = parentState == 41;
        parentState += 100;  // stays in the worker
        return "task " + std::to_string(i) + (fresh ? " first" : " later");
      },
      [&](int i, const BatchRunner::Output& out) {
        EXPECT_TRUE(out.ok);
        order.push_back(i);
        texts.push_back(out.text);
      },
      [&](int done, int total) {
        EXPECT_EQ(total, 8);
        progress.push_back(done);
      });
  EXPECT_TRUE(ok);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // The first four start the four workers, each from the state the batch began with.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(texts[i], "task " + std::to_string(i) + " first");
  EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(parentState, 41);
}

TEST(BatchRunnerTest, TheTaskAlongsideRunsHereOnceEveryTaskHasAWorkerAndACoreIsFree) {
  struct Case {
    int jobs, count;
  };
  for (const Case c : {Case{3, 6}, Case{4, 2}}) {
    std::vector<int> delivered;
    int alongsideRuns = 0;
    size_t deliveredBefore = 0;
    const bool ok = BatchRunner(c.jobs).Run(
        c.count,
        [&](int i) {
          // The last two take long, so they are still running when a core comes free.
          ::usleep(i >= c.count - 2 ? 400000 : 20000);
          return std::to_string(i);
        },
        [&](int i, const BatchRunner::Output& out) {
          EXPECT_EQ(out.text, std::to_string(i));
          delivered.push_back(i);
        },
        {},
        [&] {
          ++alongsideRuns;
          deliveredBefore = delivered.size();
        });
    EXPECT_TRUE(ok);
    EXPECT_EQ(alongsideRuns, 1) << "in this process, once";
    EXPECT_LT(deliveredBefore, static_cast<size_t>(c.count - 1)) << "while the long ones still run";
    std::vector<int> all;
    for (int i = 0; i < c.count; ++i) all.push_back(i);
    EXPECT_EQ(delivered, all);
  }
}

// Two workers for eight tasks: each is started once and plays task after task.
TEST(BatchRunnerTest, AWorkerPlaysOneTaskAfterAnother) {
  std::set<std::string> workers;
  const bool ok = BatchRunner(2).Run(
      8, [](int) { return std::to_string(::getpid()); },
      [&](int, const BatchRunner::Output& out) { workers.insert(out.text); });
  EXPECT_TRUE(ok);
  EXPECT_LE(workers.size(), 2u);
  EXPECT_EQ(workers.count(std::to_string(::getpid())), 0u) << "ran in this process";
}

TEST(BatchRunnerTest, AFailedWorkerIsReportedAndTheOthersStillDeliver) {
  std::vector<BatchRunner::Output> outs;
  const bool ok = BatchRunner(2).Run(
      4,
      [](int i) -> std::string {
        if (i == 1) throw std::runtime_error("bad stage");
        if (i == 2) ::_exit(3);
        return std::string(100000, static_cast<char>('a' + i));  // more than a pipe holds
      },
      [&](int, const BatchRunner::Output& out) { outs.push_back(out); });
  EXPECT_FALSE(ok);
  ASSERT_EQ(outs.size(), 4u);
  EXPECT_TRUE(outs[0].ok);
  EXPECT_EQ(outs[0].text, std::string(100000, 'a'));
  EXPECT_FALSE(outs[1].ok);
  EXPECT_EQ(outs[1].text, "bad stage");
  EXPECT_FALSE(outs[2].ok);
  EXPECT_EQ(outs[2].text, "the worker exited with status 3");
  EXPECT_EQ(outs[3].text, std::string(100000, 'd'));
}

}  // namespace
