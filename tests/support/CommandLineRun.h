#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace testing_support {

struct CommandResult {
  int status;
  std::string out;
  std::string err;
};

// Runs the game's command line in this process, as `bulwark ARGS...` would, capturing its output.
inline CommandResult RunBulwark(std::vector<std::string> args) {
  args.insert(args.begin(), "bulwark");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = app::RunCommandLine(static_cast<int>(argv.size()), argv.data());
  std::string out = testing::internal::GetCapturedStdout();
  return {status, out, testing::internal::GetCapturedStderr()};
}

}  // namespace testing_support
