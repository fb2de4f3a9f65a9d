#pragma once
#include "engine/core/Application.h"

namespace app {

class ReplayRecorder;

// The window's backend as the replay recorder needs it: frames last whole 60ths of a second
// (as many as the real time that passed, one to four), so a replay can step the same frames,
// and the screen size and any time scale set from the developer panel go to the recorder.
class RecordingBackend : public engine::Backend {
 public:
  RecordingBackend(engine::Backend& inner, ReplayRecorder& recorder) : inner_(inner), recorder_(recorder) {}

  double BeginFrame() override;
  void PollInput() override;
  void Draw(engine::Scene& scene) override;
  void EndFrame() override { inner_.EndFrame(); }
  bool QuitRequested() const override { return inner_.QuitRequested(); }

  // The frame length for `realSeconds` of real time, in 60ths, keeping `debt` (the real
  // time not yet given to the game) between frames.
  static int Sixtieths(double realSeconds, double& debt);

 private:
  engine::Backend& inner_;
  ReplayRecorder& recorder_;
  double debt_ = 0.0;
};

}  // namespace app
