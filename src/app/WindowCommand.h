#pragma once
#include <string>

namespace CLI {
class App;
class Option;
}

namespace app {

class SimCommand;

// `bulwark [--window WxH] [--fullscreen]`: the game in a window, from the start-up scene, where
// the player left it last time unless the options say otherwise.
// When no display can be opened it says so and runs the headless game instead.
class WindowCommand {
 public:
  // Adds the window options to the top-level command line.
  void Attach(CLI::App& cli);
  // Returns the exit status. `dataDirOption` is the --data-dir value; `sim` runs when
  // there is no display.
  int Run(const std::string& dataDirOption, const SimCommand& sim) const;

 private:
  std::string size_ = "540x960";
  bool fullscreen_ = false;
  std::string trace_;
  CLI::Option* sizeOption_ = nullptr;
  CLI::Option* fullscreenOption_ = nullptr;
  int scene_ = 0;
};

}  // namespace app
