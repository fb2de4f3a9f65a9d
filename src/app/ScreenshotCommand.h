#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

class SimPlayer;

struct ScreenshotOptions {
  std::string out;
  int scene = 1;
  double seconds = 2.0;  // game time run before the picture is taken
  int width = 540;
  int height = 960;
  uint64_t seed = 1;
  std::string gameDataDir;        // the game's data/ (render.json); empty: the built-in default
  SimPlayer* player = nullptr;    // plays the battle while the scene runs; null: nobody
  bool devPanel = false;          // with the developer panel open
  std::vector<std::string> keys;  // "C@6": key C pressed at 6 s of game time
  std::string audioOut;           // a WAV file for the scene's sound over the run; empty: none
  std::string playerName = "auto";  // who plays a battle scene: auto, buyer, novice or none
  bool tutorial = false;            // keep the lessons of a fresh store (shows the tutorial arrow)
};

// `bulwark screenshot --out FILE.png [--scene N] [--seconds T] [--size WxH] [--seed S]`:
// runs a scene in frames of exactly 1/60 s in an offscreen window and writes what the
// window shows as a PNG. Works without a display: it asks SDL for its offscreen driver
// unless SDL_VIDEODRIVER says otherwise.
class ScreenshotCommand {
 public:
  void Attach(CLI::App& cli);
  bool Chosen() const;
  // Runs the game's own scenes on a fresh, throw-away store (the player's progress is
  // never touched), battles with the autoplayer. 0 written, 1 the window, the scene or
  // the file failed (message on stderr).
  int Run() const;

  // The work of the command on scenes already registered with the SceneManager.
  // Prints the mean frame time to stdout. Returns 0 or 1 with `error` set.
  static int Capture(const ScreenshotOptions& options, std::string& error);

  // Capture on the game's own scenes from `o.gameDataDir`, as Run does.
  static int CaptureGameScene(ScreenshotOptions o, std::string& error);

  // "C@6" into a key name and a game time; false for anything else.
  static bool ParseKeyAt(const std::string& text, std::string& key, double& seconds);

  // "540x960" into width and height; false for anything else.
  static bool ParseSize(const std::string& text, int& width, int& height);

 private:
  CLI::App* command_ = nullptr;
  ScreenshotOptions options_;
  std::string size_ = "540x960";
};

}  // namespace app
