#include "app/RecordingBackend.h"

#include <algorithm>
#include <cmath>

#include "app/ReplayRecorder.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace app {

namespace {
constexpr int kMostSixtieths = 4;  // a longer stall is not caught up
}

int RecordingBackend::Sixtieths(double realSeconds, double& debt) {
  debt += realSeconds;
  const int n = std::clamp(static_cast<int>(std::lround(debt * 60.0)), 1, kMostSixtieths);
  // Less than half a frame of drift is forgiven: a frame limiter's jitter around 60 per
  // second then gives plain 60ths (and a replay without a line per wobble), while a machine
  // that cannot keep up still gets the longer frames it needs.
  debt = std::clamp(debt - n / 60.0, -0.4 / 60.0, 0.4 / 60.0);
  return n;
}

double RecordingBackend::BeginFrame() {
  const int n = Sixtieths(inner_.BeginFrame(), debt_);
  recorder_.FrameLength(n);
  return n * (1.0 / 60.0);
}

void RecordingBackend::PollInput() {
  inner_.PollInput();
  recorder_.ScreenSize(engine::Screen::width(), engine::Screen::height());
}

void RecordingBackend::Draw(engine::Scene& scene) {
  // Nothing in the game runs while the frame is drawn: a change of time scale here came
  // from the developer panel.
  const float before = engine::Time::timeScale();
  inner_.Draw(scene);
  if (engine::Time::timeScale() != before) recorder_.TimeScaleSet(engine::Time::timeScale());
}

}  // namespace app
