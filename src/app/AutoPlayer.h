#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "app/SimPlayer.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
class GameObject;
class Toggle;
}  // namespace engine

namespace game {
class InGameUI;
class TrenchesControl;
class TrenchManager;
class SpawnManager;
}  // namespace game

namespace app {

// The bot that plays the player's side of a headless battle the way a person does: it only
// presses, moves and releases the pointer at screen points it works out from the cameras.
// It taps to start, opens the drawers and presses the purchase buttons it can afford, fires
// a strike on crowded enemy lines, pans the view along the field, and chooses its target by
// holding a trench line or the enemy tower still for about a second. It reads the battle
// freely to decide, but changes it only through that input.
class AutoPlayer : public SimPlayer {
 public:
  // How it plays; the defaults win the early stages.
  struct Settings {
    int advanceAt = 7;            // soldiers in the target trench before it pushes to the next line
    float advanceRatio = 1.5f;    // ... and how much it must outnumber the enemy ahead
    int towerArmy = 14;           // soldiers on the field that are enough to go for the tower
    int strikeCrowd = 3;          // enemy soldiers near their front line worth a strike
    float strikeRadius = 5.0f;    // how near to the front line they must be
    int maxHoldFrames = 70;       // released by then: a still press becomes a pan at 72 frames
    int holdRetryFrames = 30;     // wait after a hold that set nothing
    float decisionPeriod = 0.2f;  // battle seconds between purchases
    int onlyKind = -1;            // 0..4: an army of that soldier kind only
  };

  AutoPlayer() = default;
  explicit AutoPlayer(const Settings& settings) : settings_(settings) {}

  void OnFrame(engine::Scene& scene, engine::InputScript& input) override;

  // Read by tests: gestures the bot made.
  int holdsStarted() const { return holdsStarted_; }
  int holdsCompleted() const { return holdsCompleted_; }
  int taps() const { return taps_; }
  int drags() const { return drags_; }
  std::array<int, 3> picks() const override { return picks_; }
  // Strikes fired, by skill index.
  const std::array<int, 5>& strikes() const { return strikes_; }

 private:
  // What the bot wants its trenches to head for: trench `index`, or the enemy tower.
  struct Target {
    bool tower = false;
    int index = 0;
    bool operator==(const Target&) const = default;
  };
  struct Hold {
    Target target;
    int64_t pressFrame = 0;
    engine::Vector2 point{0.0f};
  };
  // The pieces of the battle the bot looks at, found again for each scene.
  struct View {
    engine::Scene* scene = nullptr;
    engine::Ref<game::InGameUI> ui;
    engine::Ref<game::TrenchManager> trenches;
    engine::Ref<game::SpawnManager> spawner;
  };

  void Reset(engine::Scene& scene);
  bool Play(engine::InputScript& input);
  void ContinueHold(engine::InputScript& input);

  // Gestures; each takes the pointer for a few frames.
  void Tap(engine::InputScript& input, engine::Vector2 point, int settleFrames = 1);
  void Drag(engine::InputScript& input, engine::Vector2 from, engine::Vector2 to, int steps);
  bool PressHud(engine::InputScript& input, engine::GameObject* element);
  bool Buy(engine::InputScript& input, engine::Toggle* drawer, int kind, bool soldier);
  bool PickCard(engine::InputScript& input);
  // Pans toward the target or starts the hold on it; false when neither is possible.
  bool GoFor(engine::InputScript& input, const Target& target);

  // Decisions.
  std::optional<Target> Desired() const;
  std::optional<Target> Current() const;
  int WantedSoldier(int money) const;
  int WantedStrike() const;
  int CrowdedEnemyTrench() const;
  bool StrikeWorthIt() const;
  bool TargetReached(const Target& target) const;
  engine::GameObject* TargetObject(const Target& target) const;

  // Screen geometry.
  std::optional<engine::Vector2> PressPoint(const Target& target) const;
  std::optional<engine::Vector2> GroundPoint(float screenY) const;
  bool CameraSettled() const;

  Settings settings_;
  View view_;
  int64_t frame_ = 0;
  int64_t busyUntil_ = 0;  // the pointer is taken until this frame
  int64_t nextHold_ = 0;   // no new hold before this frame
  float nextDecision_ = 0.0f;
  float lastStrike_ = 0.0f;
  bool startTapped_ = false;
  std::optional<Hold> hold_;
  engine::Vector3 lastCamera_{0.0f};
  engine::Vector3 prevCamera_{1e9f};
  int pansWithoutHold_ = 0;
  int holdsStarted_ = 0, holdsCompleted_ = 0, taps_ = 0, drags_ = 0;
  std::array<int, 3> picks_{};
  std::array<int, 5> strikes_{};
};

}  // namespace app
