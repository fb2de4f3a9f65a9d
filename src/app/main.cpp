#include <cstdio>
#include <exception>

#include "app/CommandLine.h"

int main(int argc, char** argv) {
  try {
    return app::RunCommandLine(argc, argv);
  } catch (const std::exception& e) {
    // The last word on anything a command did not report itself (no content found, say).
    std::fprintf(stderr, "bulwark: %s\n", e.what());
    return 1;
  }
}
