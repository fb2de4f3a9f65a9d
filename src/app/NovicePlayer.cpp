#include "app/NovicePlayer.h"

#include <vector>

#include "app/PointerGestures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/battle/CardController.h"
#include "game/battle/InGameUI.h"
#include "game/tutorial/TutorialBehaviour.h"

namespace app {

using engine::InputTime;
using engine::Vector2;
using engine::Vector3;

namespace {
// How far the arrow may sit from its target's own screen point and still be on it.
constexpr float kOnTargetPixels = 4.0f;
}  // namespace

void NovicePlayer::Reset(engine::Scene& scene) {
  scene_ = &scene;
  ui_ = scene.FindObjectOfType<game::InGameUI>();
  tutorial_ = scene.FindObjectOfType<game::TutorialBehaviour>();
  busyUntil_ = nextHold_ = 0;
  holdUntil_ = -1;
  nextBuy_ = 0.0f;
  startTapped_ = lessonPanned_ = false;
}

void NovicePlayer::OnFrame(engine::Scene& scene, engine::InputScript& input) {
  if (scene_ != &scene || !ui_) Reset(scene);
  frame_ = engine::Time::frameCount();
  if (!ui_ || frame_ < busyUntil_) return;
  if (holdUntil_ >= 0) {
    if (frame_ < holdUntil_) return;
    input.Release(InputTime::Frame(frame_ + 1), holdAt_);
    holdUntil_ = -1;
    busyUntil_ = frame_ + 1 + settings_.reactionFrames;
    return;
  }
  game::InGameUI& ui = *ui_;
  if (ui.levelFinished) return;
  if (!ui.levelStarted) {
    if (!startTapped_) {
      if (ui.currentTime < 0.5f || !ui.tapToStartPanel || !ui.tapToStartPanel->activeInHierarchy()) return;
      startTapped_ = true;
      Tap(input, engine::RectTransform::Of(*ui.tapToStartPanel).screenRect().center());
      return;
    }
    // The panning lesson: swipe once, as its caption says, a little way up the field.
    engine::GameObject* lesson = tutorial_ ? tutorial_->PanningTutorial : nullptr;
    if (lesson && lesson->activeInHierarchy() && !lessonPanned_) lessonPanned_ = Pan(input, true, 0.1f);
    return;
  }
  if (ui.levelupPanel && ui.levelupPanel->activeInHierarchy()) {
    PickFirstCard(input);
    return;
  }
  if (FollowArrow(input)) return;
  BuyCheapest(input);
}

void NovicePlayer::Tap(engine::InputScript& input, Vector2 point) {
  busyUntil_ = pointer::Tap(input, frame_, point, settings_.reactionFrames);
  ++taps_;
}

bool NovicePlayer::Pan(engine::InputScript& input, bool upField, float share) {
  const float h = static_cast<float>(engine::Screen::height());
  // Pulling the ground down the screen moves the view up the field.
  const float y0 = upField ? h * (0.5f + share) : h * (0.5f - share);
  const float y1 = upField ? h * (0.5f - share) : h * (0.5f + share);
  std::optional<Vector2> from = pointer::GroundPoint(y0);
  if (!from) return false;
  busyUntil_ = pointer::Drag(input, frame_, *from, Vector2(from->x, y1), 12) + settings_.reactionFrames;
  ++drags_;
  return true;
}

bool NovicePlayer::FollowArrow(engine::InputScript& input) {
  game::TutorialBehaviour* t = tutorial_.get();
  if (!t || !t->Tutorial || !t->TutorialArrow || !t->TutorialArrow->activeInHierarchy()) return false;
  // The arrow stands beside its target with its tip on it: the target is what is pressed.
  if (engine::RectTransform* ui = t->PointedUI()) {
    Tap(input, ui->screenRect().center());
    return true;
  }
  const Vector2 at = t->ArrowTip();
  engine::GameObject* target = t->CurrentClickAbleObject.get();
  engine::Camera* cam = engine::Camera::main();
  if (!target || !cam) return false;
  const Vector3 s = cam->WorldToScreenPoint(target->transform().position());
  if (s.z <= 0.0f || glm::distance(Vector2(s.x, s.y), at) > kOnTargetPixels) {
    // The arrow waits at the edge of the view: drag the field toward what it points at
    // (behind the camera lies down the field).
    return Pan(input, s.z > 0.0f && at.y > static_cast<float>(engine::Screen::height()) * 0.5f, 0.12f);
  }
  // A caption asks to tap and hold; without one, the arrow only asks for a tap.
  if (!t->tutorialText || t->tutorialText->text.empty()) {
    Tap(input, at);
    return true;
  }
  if (frame_ < nextHold_) return true;
  input.Press(InputTime::Frame(frame_ + 1), at);
  holdAt_ = at;
  holdUntil_ = frame_ + 1 + settings_.holdFrames;
  nextHold_ = holdUntil_ + settings_.retryFrames;
  ++holds_;
  return true;
}

bool NovicePlayer::PickFirstCard(engine::InputScript& input) {
  // The first offer from the left.
  game::CardController* first = nullptr;
  float firstX = 0.0f;
  for (game::CardController* card : scene_->FindObjectsOfType<game::CardController>()) {
    if (!card->controllerButton || !card->gameObject().activeInHierarchy()) continue;
    const float x = engine::RectTransform::Of(card->controllerButton->gameObject()).screenRect().center().x;
    if (!first || x < firstX) {
      first = card;
      firstX = x;
    }
  }
  std::optional<Vector2> p = first ? pointer::HudTapPoint(&first->controllerButton->gameObject()) : std::nullopt;
  if (!p) return false;
  Tap(input, *p);
  busyUntil_ += 70;  // the pick is granted a second later, when the panel closes
  return true;
}

bool NovicePlayer::BuyCheapest(engine::InputScript& input) {
  game::InGameUI& ui = *ui_;
  if (ui.currentTime < nextBuy_) return false;
  int cheapest = -1;
  for (int k = 0; k < static_cast<int>(ui.soldierButtons.size()); ++k) {
    const auto& rec = ui.soldierButtons[static_cast<size_t>(k)];
    if (!rec.button || (rec.LockedCover && rec.LockedCover->activeSelf())) continue;
    if (k >= static_cast<int>(ui.incrementalPricesSoldier.size())) break;
    if (cheapest < 0 || ui.incrementalPricesSoldier[static_cast<size_t>(k)] <
                            ui.incrementalPricesSoldier[static_cast<size_t>(cheapest)])
      cheapest = k;
  }
  if (cheapest < 0) return false;
  engine::Button* button = ui.soldierButtons[static_cast<size_t>(cheapest)].button;
  if (!button->interactable()) return false;  // grey: wait for the money
  engine::Toggle* drawer = ui.soldier_CardsUIToggle;
  engine::GameObject* press = drawer && !drawer->isOn() ? &drawer->gameObject() : &button->gameObject();
  std::optional<Vector2> p = pointer::HudTapPoint(press);
  if (!p) return false;
  Tap(input, *p);
  if (press == &button->gameObject()) {
    nextBuy_ = ui.currentTime + settings_.buyPeriod;
    ++purchases_;
  }
  return true;
}

}  // namespace app
