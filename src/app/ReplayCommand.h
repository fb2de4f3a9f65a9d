#pragma once
#include <string>

namespace CLI {
class App;
}

namespace app {

// `bulwark replay FILE [--trace FILE] [--json] [--window]`: plays a recorded battle again,
// headless (printing the line `sim` prints) or in a window.
class ReplayCommand {
 public:
  void Attach(CLI::App& cli);
  bool Chosen() const;
  // 0 played, 1 the replay was refused (another version, damaged) or could not be shown.
  int Run() const;

 private:
  CLI::App* command_ = nullptr;
  std::string file_;
  std::string trace_;
  bool json_ = false;
  bool window_ = false;
};

}  // namespace app
