/*
 * Feeds recorded steps into the game loop in place of real time and live input. BeginFrame finds
 * the slice of steps for the coming frame; PollInput and Draw then apply that same slice, so
 * BeginFrame has to run first. The steps must be sorted by frame, because the slice only moves
 * forward.
 */
#include "app/ReplayBackend.h"

#include "engine/core/Time.h"
#include "engine/input/InputEvents.h"
#include "engine/render/Screen.h"

namespace app {

using StepKind = Replay::Step::Kind;

ReplayBackend::ReplayBackend(const Replay& replay, engine::Backend* window) : replay_(replay), window_(window) {}

double ReplayBackend::BeginFrame() {
  frame_ = engine::Time::frameCount() + 1;
  const auto& steps = replay_.steps;
  // With steps at frames 1, 1 and 3, frame 1 takes indices 0 and 1, frame 2 gets an empty slice
  // and frame 3 takes index 2.
  first_ = end_;
  while (first_ < steps.size() && steps[first_].frame < frame_) ++first_;
  end_ = first_;
  while (end_ < steps.size() && steps[end_].frame == frame_) ++end_;
  for (size_t i = first_; i < end_; ++i)
    if (steps[i].kind == StepKind::FrameLength) sixtieths_ = steps[i].sixtieths;
  // The window's own clock only paces the frames it draws; its frame length is not used.
  if (window_ && !windowFrameOpen_) {
    window_->BeginFrame();
    windowFrameOpen_ = true;
  }
  return sixtieths_ * (1.0 / 60.0);
}

void ReplayBackend::PollInput() {
  if (window_) window_->PollInput();  // quit, the developer panel and the speed keys; nothing reaches the game
  const auto& steps = replay_.steps;
  for (size_t i = first_; i < end_; ++i)
    if (steps[i].kind == StepKind::Input) engine::InputEvents::Push(steps[i].input);
  for (size_t i = first_; i < end_; ++i)
    if (steps[i].kind == StepKind::Screen) engine::Screen::SetSize(steps[i].width, steps[i].height);
}

void ReplayBackend::Draw(engine::Scene& scene) {
  if (window_ && DrawsThisFrame()) window_->Draw(scene);
  const auto& steps = replay_.steps;
  for (size_t i = first_; i < end_; ++i)
    if (steps[i].kind == StepKind::TimeScale) {
      engine::Time::setTimeScale(steps[i].timeScale);
      // The fixed step is scaled along with time: a scale of 0.5 gives 0.01 s.
      engine::Time::setFixedDeltaTime(steps[i].timeScale * 0.02f);
    }
}

void ReplayBackend::EndFrame() {
  if (window_ && DrawsThisFrame()) {
    window_->EndFrame();
    windowFrameOpen_ = false;
  }
}

}  // namespace app
