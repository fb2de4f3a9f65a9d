#pragma once
#include <string>
#include <vector>

namespace app {

// Parses the command line and runs the chosen command. Returns the process exit
// status: 0 on success, 2 for bad arguments (after printing the usage).
int RunCommandLine(int argc, char** argv);

}  // namespace app
