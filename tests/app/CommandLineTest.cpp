/*
 * Runs the command line entry point inside the test process and checks its exit codes and where it
 * prints its usage text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

int RunCli(std::vector<std::string> args) {
  // The program name takes argv[0]. args must be complete before the loop, because argv points
  // into its strings.
  args.insert(args.begin(), "bulwark");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return app::RunCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, HelpAndVersionSucceedBadArgumentsExitWithTwo) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunCli({"--help"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Usage"), std::string::npos);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunCli({"--version"}), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("bulwark"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunCli({"--no-such-option"}), 2);
  EXPECT_EQ(RunCli({"no-such-command"}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Usage"), std::string::npos);
}

}  // namespace
