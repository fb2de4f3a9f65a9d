#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ReplayFile.h"
#include "engine/core/Event.h"

namespace app {

struct SimOptions;

// Records every battle scene that loads while it lives: at the scene's start it fixes
// what the battle starts from (the clock and input back to a fresh start, the seed, the
// stored progress), then writes each input event with its frame number, and the end
// when another scene loads or the recorder goes away.
class ReplayRecorder {
 public:
  struct Options {
    // Window battles: one file per battle in this directory, "<UTC time>-stage<N>.replay",
    // the newest `keep` kept.
    std::filesystem::path directory;
    int keep = 50;
    // A headless battle: this one file (only the first battle is recorded).
    std::string file;
    // Draw a fresh seed for each battle (the window); otherwise keep the seed the battle
    // was given (a headless run seeds before it loads the scene).
    bool reseed = false;
    std::string player = "window";
    float maxSeconds = 0.0f;
  };

  explicit ReplayRecorder(Options options);
  // The recorder of `sim --record`; null with `error` and the exit `status` set when the
  // options cannot be recorded (2) or the file cannot be written (1).
  static std::unique_ptr<ReplayRecorder> ForSim(const SimOptions& sim, std::string& error, int& status);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // What the loop tells it besides input: the length of the coming frame in 60ths of a
  // second, the screen size after the frame's input, a time scale set from the
  // developer panel.
  void FrameLength(int sixtieths);
  void ScreenSize(int width, int height);
  void TimeScaleSet(float scale);

  bool recording() const { return writer_ != nullptr; }
  // The file of the battle being or last recorded; empty before the first.
  const std::string& lastFile() const { return lastFile_; }
  // A recording that could not be written is reported once on stderr and the game plays on.
  const std::string& error() const { return error_; }

 private:
  void OnSceneLoading(int buildIndex);
  void Begin(int buildIndex);
  void End();
  void Add(const Replay::Step& step);
  std::string NewFilePath(int stage) const;
  void Prune() const;

  Options options_;
  std::unique_ptr<ReplayWriter> writer_;
  engine::Event<int>::ListenerId loadingListener_ = 0;
  int sixtieths_ = 1;
  int width_ = 0, height_ = 0;
  bool fileUsed_ = false;
  std::string lastFile_;
  std::string error_;
};

}  // namespace app
