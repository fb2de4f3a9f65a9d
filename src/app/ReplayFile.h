#pragma once
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/InputEvents.h"
#include "engine/prefs/PreferenceStore.h"

namespace app {

// One recorded battle: how it started and everything the player did, frame by frame.
// On disk it is JSON lines: the header first, one line per step, and an end line once
// the battle is over. Each line is written as it happens, so a killed game leaves a
// replay of everything up to the kill.
struct Replay {
  static constexpr int kFormat = 1;

  // The first line.
  struct Header {
    std::string version;  // the build that recorded it; other builds refuse to play it
    uint64_t seed = 0;
    int scene = 2;  // battle build index
    int stage = 1;
    int width = 540, height = 960;  // screen pixels when the battle started
    bool developerKeys = false;
    std::string player = "window";  // "window", or the headless player that played it
    float maxSeconds = 0.0f;        // a headless battle's time limit; 0 for none
    std::vector<std::pair<std::string, engine::PrefValue>> prefs;  // the store before the scene was built
  };

  // Something that happened at a frame (frames count from 1 at the battle's start).
  struct Step {
    enum class Kind { Input, FrameLength, Screen, TimeScale };
    int64_t frame = 1;
    Kind kind = Kind::Input;
    engine::InputEvent input;
    int sixtieths = 1;              // FrameLength: this and later frames last sixtieths / 60 s
    int width = 0, height = 0;      // Screen
    float timeScale = 1.0f;         // TimeScale: set from the developer panel
  };

  Header header;
  std::vector<Step> steps;
  int64_t endFrame = -1;  // the last frame of the battle; -1 when the recording was cut off

  // The frame of the last step, or of the end when there is one.
  int64_t lastFrame() const;
};

// A file that is not a replay this build can play; the message says why.
class ReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a whole replay. Throws ReplayError naming the file (and line) when it is missing,
// damaged, of another format or recorded by another version.
Replay ReadReplay(const std::string& path);

// Writes a replay line by line, flushing each.
class ReplayWriter {
 public:
  // Throws ReplayError when the file cannot be created.
  ReplayWriter(const std::string& path, const Replay::Header& header);
  void Add(const Replay::Step& step);
  void Finish(int64_t endFrame);
  const std::string& path() const { return path_; }

 private:
  void Line(const std::string& text);
  std::string path_;
  std::ofstream out_;
};

}  // namespace app
