#pragma once
#include <cstdint>

#include "app/SimPlayer.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace game {
class InGameUI;
class TutorialBehaviour;
}  // namespace game

namespace app {

// A scripted newcomer: it plays through the pointer alone and only as the battle tutorial
// teaches. It taps what the tutorial's arrow points at, presses and holds still where the
// arrow points into the field (the caption asks for that), pans when the panning lesson
// shows or when the arrow waits at a screen edge for its target, and otherwise buys the
// cheapest unlocked soldier at most once every few seconds of battle clock. It never fires
// a skill the arrow does not point at, never chooses a target of its own, and takes the
// first card a level-up offers. A measure of what the first battles ask of a new player.
class NovicePlayer : public SimPlayer {
 public:
  struct Settings {
    float buyPeriod = 4.0f;   // battle seconds between two purchases of its own
    int reactionFrames = 30;  // a newcomer's pause after each gesture
    int holdFrames = 68;      // a hold is released by then (a still press pans at 72)
    int retryFrames = 90;     // wait after a hold that did not take
  };

  NovicePlayer() = default;
  explicit NovicePlayer(const Settings& settings) : settings_(settings) {}

  void OnFrame(engine::Scene& scene, engine::InputScript& input) override;

  // Read by tests: gestures it made.
  int taps() const { return taps_; }
  int holds() const { return holds_; }
  int drags() const { return drags_; }
  int purchases() const { return purchases_; }

 private:
  void Reset(engine::Scene& scene);
  bool FollowArrow(engine::InputScript& input);
  bool PickFirstCard(engine::InputScript& input);
  bool BuyCheapest(engine::InputScript& input);
  bool Pan(engine::InputScript& input, bool upField, float share);
  void Tap(engine::InputScript& input, engine::Vector2 point);

  Settings settings_;
  engine::Scene* scene_ = nullptr;
  engine::Ref<game::InGameUI> ui_;
  engine::Ref<game::TutorialBehaviour> tutorial_;
  int64_t frame_ = 0;
  int64_t busyUntil_ = 0;  // the pointer is taken (or the newcomer looks) until this frame
  int64_t holdUntil_ = -1;  // the frame at which the running hold is released, -1 without one
  int64_t nextHold_ = 0;
  engine::Vector2 holdAt_{0.0f};
  float nextBuy_ = 0.0f;
  bool startTapped_ = false, lessonPanned_ = false;
  int taps_ = 0, holds_ = 0, drags_ = 0, purchases_ = 0;
};

}  // namespace app
