#include "app/CommandLine.h"

#include <cstdio>

#include <CLI/CLI.hpp>

namespace app {

int RunCommandLine(int argc, char** argv) {
  CLI::App cli{"Bulwark: a trench-battle strategy game.", "bulwark"};
  cli.set_version_flag("--version", std::string("bulwark ") + BULWARK_VERSION);
  cli.footer("Run without a command to play in a window.");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "bulwark: %s\n\n%s", e.what(), cli.help().c_str());
    return 2;
  }
  std::fputs(cli.help().c_str(), stdout);
  return 0;
}

}  // namespace app
