/*
 * Sets up one parser for the global options and the commands, parses the arguments and runs the
 * command that was chosen. The command objects attach themselves before the parse and are asked
 * afterwards whether they were chosen. They and the option variables are locals of the same
 * function, because the parser writes into them and they must live until the command has run.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/ArgumentChecks.h"
#include "app/PrefsCommand.h"
#include "app/ReplayCommand.h"
#include "app/ScreenshotCommand.h"
#include "app/SimCommand.h"
#include "app/SweepCommand.h"
#include "app/VersionReport.h"
#include "app/WindowCommand.h"
#include "game/battle/InGameUI.h"

namespace app {

int RunCommandLine(int argc, char** argv) {
  CLI::App cli{"Bulwark: a trench-battle strategy game.", "bulwark"};
  cli.set_version_flag("--version", VersionReport, "Print the version and where the game reads its content from");
  cli.footer(
      "Run without a command to play in a window.\n\n"
      "Keys in the window:\n"
      "  1 2 3 4 5   buy soldiers 1 to 5 (the keys are shown on the purchase buttons)\n"
      "  Q W E R T   fire skills 1 to 5\n"
      "  Esc         pause and resume (the game also pauses when the window loses the focus)\n"
      "  F1          the developer panel\n"
      "  with --dev: C wins the battle, F loses it, space adds 10 money\n"
      "  watching a replay (replay FILE --window): 1, 2 and 4 play it at that speed");
  // No command is allowed too, because the window is the default; two commands are an error.
  cli.require_subcommand(0, 1);
  // The global options may also follow the command (`bulwark sim --data-dir DIR`): a
  // command passes the options it does not know up to here.
  cli.fallthrough();

  std::string dataDir;
  cli.add_option("--data-dir", dataDir,
                 "Where the game keeps its store (default: $BULWARK_DATA_DIR, else $XDG_DATA_HOME/bulwark, "
                 "else ~/.local/share/bulwark)")
      ->check(NotEmpty());
  bool dev = false;
  cli.add_flag("--dev", dev, "Developer shortcuts in battle: C wins, F loses, space adds 10 money");
  PrefsCommand prefs;
  prefs.Attach(cli);
  SimCommand sim;
  sim.Attach(cli);
  ScreenshotCommand screenshot;
  screenshot.Attach(cli);
  ReplayCommand replay;
  replay.Attach(cli);
  SweepCommand sweep;
  sweep.Attach(cli);
  WindowCommand window;
  window.Attach(cli);

  // Help and version requests are thrown as exceptions derived from ParseError, so they must be
  // caught before it or they would end as bad arguments with status 2.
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
  // A static flag, set before any command runs so that it is in place when a battle starts.
  game::InGameUI::developerKeys = dev;
  if (prefs.Chosen()) return prefs.Run(dataDir);
  if (sim.Chosen()) return sim.Run(dataDir);
  if (screenshot.Chosen()) return screenshot.Run();
  if (replay.Chosen()) return replay.Run();
  if (sweep.Chosen()) return sweep.Run();
  // Reached when none of the five commands above was chosen, so a bare `bulwark` ends here.
  return window.Run(dataDir, sim);
}

}  // namespace app
