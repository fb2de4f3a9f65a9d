#include "app/AutoPlayer.h"

#include "app/PointerGestures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/battle/CardController.h"
#include "game/battle/CardSpawner.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/SpawnManager.h"
#include "game/battlefield/TowerBehaviour.h"
#include "game/battlefield/TrenchManager.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/camera/CameraPanning.h"
#include "game/camera/CameraShake.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierMovement.h"

namespace app {

using engine::InputTime;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kKinds = 5;
// The mix of kinds the bot aims for, by soldier index: two roles that cover each other,
// marksmen that hit from beyond the opponent's reach and flamethrowers that hold close and
// outlast. Riflemen and shotgunners are weaker copies of those roles: a few fill in, and the
// cheap rifleman answers when outnumbered.
constexpr std::array<float, kKinds> kMix = {0.3f, 0.3f, 0.5f, 2.0f, 2.0f};

struct Soldiers {
  int player = 0, enemy = 0;
  std::array<int, kKinds> playerKinds{};
  std::vector<Vector3> enemyAt;
};

Soldiers AliveUnder(engine::Transform* parent, Soldiers s = {}) {
  if (!parent) return s;
  for (engine::Transform* child : parent->children()) {
    auto* b = child->gameObject().GetComponent<game::SoldierBehaviour>();
    if (!b || b->isDead || !child->gameObject().activeInHierarchy()) continue;
    if (b->soldier_Side) {
      ++s.player;
      if (b->soldierIndex >= 0 && b->soldierIndex < kKinds)
        ++s.playerKinds[static_cast<size_t>(b->soldierIndex)];
    } else {
      ++s.enemy;
      s.enemyAt.push_back(child->position());
    }
  }
  return s;
}

Soldiers Field(const game::SpawnManager* spawner) {
  if (!spawner) return {};
  return AliveUnder(spawner->EnemySoldierParent, AliveUnder(spawner->PlayerSoldierParent));
}

// Player and enemy soldiers listed in a trench.
std::array<int, 2> InTrench(const game::TrenchesControl& t) {
  std::array<int, 2> n{};
  for (const auto& ref : t.GetSoldiers()) {
    game::SoldierMovement* m = ref.get();
    auto* b = m ? m->gameObject().GetComponent<game::SoldierBehaviour>() : nullptr;
    if (b && !b->isDead) ++n[b->soldier_Side ? 0 : 1];
  }
  return n;
}

}  // namespace

void AutoPlayer::Reset(engine::Scene& scene) {
  view_.scene = &scene;
  view_.ui = scene.FindObjectOfType<game::InGameUI>();
  view_.trenches = scene.FindObjectOfType<game::TrenchManager>();
  view_.spawner = scene.FindObjectOfType<game::SpawnManager>();
  busyUntil_ = nextHold_ = 0;
  nextDecision_ = 0.0f;
  lastStrike_ = 0.0f;
  startTapped_ = false;
  hold_.reset();
  pansWithoutHold_ = 0;
  prevCamera_ = Vector3(1e9f);
}

void AutoPlayer::OnFrame(engine::Scene& scene, engine::InputScript& input) {
  // A new battle (or a scene without one): start over. The handles read empty once their
  // scene is gone, whatever address the next one gets.
  if (view_.scene != &scene || !view_.ui) Reset(scene);
  frame_ = engine::Time::frameCount();
  if (engine::Camera* cam = engine::Camera::main()) {
    prevCamera_ = lastCamera_;
    lastCamera_ = cam->transform().position();
  }
  if (!view_.ui || frame_ < busyUntil_) return;
  if (hold_) {
    ContinueHold(input);
    return;
  }
  Play(input);
}

bool AutoPlayer::Play(engine::InputScript& input) {
  game::InGameUI& ui = *view_.ui;
  if (ui.levelFinished) return false;
  if (!ui.levelStarted) {
    // The start panel covers the screen: tap its middle once it is there.
    if (!startTapped_) {
      if (ui.currentTime < 0.5f || !ui.tapToStartPanel || !ui.tapToStartPanel->activeInHierarchy())
        return false;
      startTapped_ = true;
      Tap(input, engine::RectTransform::Of(*ui.tapToStartPanel).screenRect().center());
      return true;
    }
    // The first battle's lesson holds the fight back until the view is panned once.
    if (!ui.CamPan || !ui.CamPan->SwerveActivate || frame_ < nextHold_) return false;
    const float h = static_cast<float>(engine::Screen::height());
    std::optional<Vector2> from = GroundPoint(h * 0.62f);
    if (!from) return false;
    Drag(input, *from, Vector2(from->x, h * 0.38f), 12);
    nextHold_ = frame_ + 60;
    return true;
  }
  if (ui.levelupPanel && ui.levelupPanel->activeInHierarchy()) return PickCard(input);

  if (std::optional<Target> want = Desired(); want && frame_ >= nextHold_)
    if (GoFor(input, *want)) return true;

  if (ui.currentTime < nextDecision_) return false;
  nextDecision_ = ui.currentTime + settings_.decisionPeriod;
  const int money = game::SaveLoadManager::GetMoney();
  const Soldiers field = Field(view_.spawner);
  // Strikes get a fund of their own once the line is manned: soldiers are bought from what is
  // above it, and a strike waits for a crowd, or fires anyway after a long wait.
  const int skill = WantedStrike();
  const float sinceStrike = ui.currentTime - lastStrike_;
  const int strikePrice = skill >= 0 ? ui.incrementalPricesSkill[static_cast<size_t>(skill)] : 0;
  const bool fund = skill >= 0 && field.player >= std::max(5, field.enemy) && sinceStrike >= 12.0f;
  if (skill >= 0 && (StrikeWorthIt() || (fund && sinceStrike >= 30.0f && !field.enemyAt.empty()))) {
    if (Buy(input, ui.skill_CardsUIToggle, skill, false)) {
      if (ui.skill_CardsUIToggle && ui.skill_CardsUIToggle->isOn()) {
        ++strikes_[static_cast<size_t>(skill)];
        lastStrike_ = ui.currentTime;
      }
      return true;
    }
    if (field.player >= std::max(3, field.enemy / 2)) return false;
  }
  const int kind = WantedSoldier(money - (fund ? strikePrice : 0));
  return kind >= 0 && Buy(input, ui.soldier_CardsUIToggle, kind, true);
}

// ---- gestures ----

void AutoPlayer::Tap(engine::InputScript& input, Vector2 point, int settleFrames) {
  busyUntil_ = pointer::Tap(input, frame_, point, settleFrames);
  ++taps_;
}

void AutoPlayer::Drag(engine::InputScript& input, Vector2 from, Vector2 to, int steps) {
  busyUntil_ = pointer::Drag(input, frame_, from, to, steps);
  ++drags_;
}

bool AutoPlayer::PressHud(engine::InputScript& input, engine::GameObject* element) {
  std::optional<Vector2> p = pointer::HudTapPoint(element);
  if (!p) return false;
  Tap(input, *p);
  return true;
}

bool AutoPlayer::Buy(engine::InputScript& input, engine::Toggle* drawer, int kind, bool soldier) {
  game::InGameUI& ui = *view_.ui;
  auto& buttons = soldier ? ui.soldierButtons : ui.skillButtons;
  if (kind < 0 || kind >= static_cast<int>(buttons.size())) return false;
  engine::Button* b = buttons[static_cast<size_t>(kind)].button;
  if (!b || !b->interactable()) return false;  // locked, or not affordable
  if (drawer && !drawer->isOn()) return PressHud(input, &drawer->gameObject());
  return PressHud(input, &b->gameObject());
}

bool AutoPlayer::PickCard(engine::InputScript& input) {
  game::InGameUI& ui = *view_.ui;
  game::CardController* best = nullptr;
  int bestValue = -1;
  for (game::CardController* card : view_.scene->FindObjectsOfType<game::CardController>()) {
    if (!card->Spawner || !card->controllerButton || !card->gameObject().activeInHierarchy()) continue;
    const int i = card->cardIndex;
    int value = 0;
    // What the card is worth in money: a free soldier or strike, or the gift itself.
    if (i >= 0 && i < kKinds && i < static_cast<int>(ui.incrementalPricesSoldier.size()))
      value = ui.incrementalPricesSoldier[static_cast<size_t>(i)];
    else if (i >= 5 && i < 10 && i - 5 < static_cast<int>(ui.incrementalPricesSkill.size()))
      value = ui.incrementalPricesSkill[static_cast<size_t>(i - 5)];
    else if (i == game::CardSpawner::kMoneyCard)
      value = card->Spawner->giftMoney;
    if (value > bestValue) {
      bestValue = value;
      best = card;
    }
  }
  if (best && PressHud(input, &best->controllerButton->gameObject())) {
    const int i = best->cardIndex;
    ++picks_[i < kKinds ? 0 : i < 10 ? 1 : 2];
    busyUntil_ += 70;  // the pick is granted a second later, when the panel closes
    return true;
  }
  // Nothing worth picking: close the panel, which would otherwise cover the field.
  engine::Transform* close = ui.levelupPanel->transform().Find("Close");
  return close && PressHud(input, &close->gameObject());
}

bool AutoPlayer::GoFor(engine::InputScript& input, const Target& target) {
  engine::Camera* cam = engine::Camera::main();
  engine::GameObject* obj = TargetObject(target);
  if (!cam || !obj) return false;
  // A hold needs a still view: wait out pans and strong shakes.
  game::CameraShake* shake = game::CameraShake::Instance();
  if (!CameraSettled() || (shake && shake->shakeTimer > 0.0f && shake->startingIntensity > 1.5f))
    return false;
  if (std::optional<Vector2> p = PressPoint(target)) {
    input.Press(InputTime::Frame(frame_ + 1), *p);
    hold_ = Hold{target, frame_ + 1, *p};
    busyUntil_ = frame_ + 1;
    ++holdsStarted_;
    return true;
  }
  // Not in view: drag the field so that it comes toward the middle of the screen.
  const Vector3 s = cam->WorldToScreenPoint(obj->transform().position());
  const float h = static_cast<float>(engine::Screen::height());
  const bool upField = s.z <= 0.0f || s.y > h * 0.5f;
  const float y0 = upField ? h * 0.62f : h * 0.38f, y1 = upField ? h * 0.38f : h * 0.62f;
  std::optional<Vector2> from = GroundPoint(y0);
  if (!from) return false;
  if (++pansWithoutHold_ > 12) {
    // The view cannot get there: stop trying for a while.
    pansWithoutHold_ = 0;
    nextHold_ = frame_ + 240;
    return false;
  }
  Drag(input, *from, Vector2(from->x, y1), 12);
  return true;
}

void AutoPlayer::ContinueHold(engine::InputScript& input) {
  const int64_t held = frame_ - hold_->pressFrame;
  const bool done = TargetReached(hold_->target);
  if (!done && held < settings_.maxHoldFrames - 1) return;
  input.Release(InputTime::Frame(frame_ + 1), hold_->point);
  busyUntil_ = frame_ + 2;
  if (done) {
    ++holdsCompleted_;
    pansWithoutHold_ = 0;
    nextHold_ = frame_ + 30;
  } else {
    nextHold_ = frame_ + settings_.holdRetryFrames;
  }
  hold_.reset();
}

// ---- decisions ----

std::optional<AutoPlayer::Target> AutoPlayer::Current() const {
  if (!view_.trenches) return std::nullopt;
  const auto& list = view_.trenches->GetTrenches();
  for (size_t i = 0; i < list.size(); ++i) {
    engine::GameObject* flag = list[i]->GetFlag();
    if (flag && flag->activeSelf() && list[i]->GetTargetArea() == &list[i]->gameObject())
      return Target{false, static_cast<int>(i)};
  }
  engine::GameObject* tower = view_.trenches->GetCurrentTower();
  auto* behaviour = tower ? tower->GetComponent<game::TowerBehaviour>() : nullptr;
  if (behaviour && behaviour->GetFlag() && behaviour->GetFlag()->activeSelf()) return Target{true, 0};
  return std::nullopt;
}

bool AutoPlayer::TargetReached(const Target& target) const {
  std::optional<Target> now = Current();
  return now && *now == target;
}

engine::GameObject* AutoPlayer::TargetObject(const Target& target) const {
  if (target.tower) return view_.spawner ? view_.spawner->EnemyTower() : nullptr;
  if (!view_.trenches) return nullptr;
  const auto& list = view_.trenches->GetTrenches();
  if (target.index < 0 || target.index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<size_t>(target.index)]->gameObject();
}

std::optional<AutoPlayer::Target> AutoPlayer::Desired() const {
  if (!view_.trenches || !view_.spawner) return std::nullopt;
  const auto& list = view_.trenches->GetTrenches();
  // The trench lines from the player's end to the enemy's; one rung past them is the tower.
  std::vector<int> order(list.size());
  for (size_t i = 0; i < list.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&list](int a, int b) {
    return list[static_cast<size_t>(a)]->transform().position().z <
           list[static_cast<size_t>(b)]->transform().position().z;
  });
  const int towerRung = static_cast<int>(order.size());
  auto rungOf = [&order](int index) {
    return static_cast<int>(std::find(order.begin(), order.end(), index) - order.begin());
  };
  auto targetAt = [&order, towerRung](int rung) {
    return rung >= towerRung ? Target{true, 0} : Target{false, order[static_cast<size_t>(rung)]};
  };
  auto trenchAt = [&list, &order](int rung) {
    return list[static_cast<size_t>(order[static_cast<size_t>(rung)])];
  };

  const Soldiers field = Field(view_.spawner);
  const std::optional<Target> cur = Current();
  int rung = 0;
  if (cur) {
    rung = cur->tower ? towerRung : rungOf(cur->index);
  } else {
    // Without a target the soldiers stay in the first line they reach: the player's nearest.
    while (rung < towerRung && !trenchAt(rung)->trenchesOwnerPlayer) ++rung;
    if (rung == towerRung) rung = 0;
  }

  // Pushed back: gather again in the furthest line that still holds soldiers of ours.
  if (field.player < field.enemy && field.player < settings_.advanceAt && rung > 0) {
    int back = 0;
    for (int r = rung - 1; r > 0; --r)
      if (trenchAt(r)->trenchesOwnerPlayer && InTrench(*trenchAt(r))[0] > 0) {
        back = r;
        break;
      }
    if (cur && !cur->tower && trenchAt(rung)->trenchesOwnerPlayer)
      return std::nullopt;  // still ours: hold on
    return targetAt(back);
  }
  if (rung >= towerRung) return std::nullopt;
  if (field.player >= settings_.towerArmy && field.player >= settings_.advanceRatio * field.enemy)
    return targetAt(towerRung);

  // Push one line further once the target line is full and stronger than what lies ahead.
  const game::TrenchesControl& here = *trenchAt(rung);
  const float z = here.transform().position().z;
  const float nextZ = rung + 1 < towerRung ? trenchAt(rung + 1)->transform().position().z + 3.0f : 1e9f;
  int ahead = 0;
  for (const Vector3& p : field.enemyAt)
    if (p.z > z + 2.0f && p.z <= nextZ) ++ahead;
  const int mine = InTrench(here)[0];
  if (mine >= settings_.advanceAt && mine >= settings_.advanceRatio * ahead) return targetAt(rung + 1);
  return std::nullopt;
}

int AutoPlayer::CrowdedEnemyTrench() const {
  int most = 0;
  if (view_.trenches)
    for (game::TrenchesControl* t : view_.trenches->GetTrenches())
      if (t && !t->trenchesOwnerPlayer) most = std::max(most, InTrench(*t)[1]);
  return most;
}

int AutoPlayer::WantedSoldier(int money) const {
  game::InGameUI& ui = *view_.ui;
  const Soldiers field = Field(view_.spawner);
  // The mix it aims for, bent by what the field shows: short guns for crowded trenches, long
  // rifles for a spread-out enemy line or the guarded tower, a commander once there is a group
  // for him to lead.
  std::array<float, kKinds> mix = kMix;
  if (CrowdedEnemyTrench() >= 4) {
    mix[1] *= 2.0f;
    mix[4] *= 2.5f;
  }
  float nearZ = 1e9f, farZ = -1e9f;
  for (const Vector3& p : field.enemyAt) {
    nearZ = std::min(nearZ, p.z);
    farZ = std::max(farZ, p.z);
  }
  const std::optional<Target> cur = Current();
  if ((!field.enemyAt.empty() && farZ - nearZ > 15.0f) || (cur && cur->tower)) mix[3] *= 2.0f;
  const int commanders = field.playerKinds[2];
  mix[2] = field.player - commanders >= 6 * (commanders + 1) ? 100.0f : commanders > 0 ? 0.2f : 0.5f;
  // A kind only just unlocked fights a level or two below the rest: far fewer of those, by
  // the square of its card's level over the best one's, since the mix leans on the two kinds
  // a campaign unlocks last.
  int top = 1;
  for (int k = 0; k < kKinds; ++k) top = std::max(top, game::SaveLoadManager::GetCardUpgradedLevel(true, k));
  for (int k = 0; k < kKinds; ++k) {
    const float lag = static_cast<float>(game::SaveLoadManager::GetCardUpgradedLevel(true, k)) / top;
    mix[static_cast<size_t>(k)] *= lag * lag;
  }
  int wanted = -1, cheapest = -1;
  float bestShare = 1e9f;
  for (int k = 0; k < kKinds && k < static_cast<int>(ui.soldierButtons.size()); ++k) {
    const auto& rec = ui.soldierButtons[static_cast<size_t>(k)];
    if (!rec.button || (rec.LockedCover && rec.LockedCover->activeSelf())) continue;
    if (settings_.onlyKind >= 0 && k != settings_.onlyKind) continue;
    const float share =
        (static_cast<float>(field.playerKinds[static_cast<size_t>(k)]) + 1.0f) / mix[static_cast<size_t>(k)];
    if (share < bestShare) {
      bestShare = share;
      wanted = k;
    }
    if (rec.button->interactable() &&
        (cheapest < 0 || ui.incrementalPricesSoldier[static_cast<size_t>(k)] <
                             ui.incrementalPricesSoldier[static_cast<size_t>(cheapest)]))
      cheapest = k;
  }
  if (wanted < 0) return -1;
  const int price = ui.incrementalPricesSoldier[static_cast<size_t>(wanted)];
  if (money >= price) return wanted;
  // Outnumbered: any soldier now beats the right one later.
  return field.player < field.enemy ? cheapest : -1;
}

int AutoPlayer::WantedStrike() const {
  // Every unlocked strike in turn: the one fired least so far, the cheaper on a tie; one it
  // cannot pay yet is worth waiting for.
  const auto& buttons = view_.ui->skillButtons;
  const auto& prices = view_.ui->incrementalPricesSkill;
  int wanted = -1;
  for (int k = 0; k < static_cast<int>(buttons.size()) && k < static_cast<int>(prices.size()); ++k) {
    const auto& rec = buttons[static_cast<size_t>(k)];
    if (!rec.button || (rec.LockedCover && rec.LockedCover->activeSelf())) continue;
    const size_t i = static_cast<size_t>(k);
    if (wanted < 0) {
      wanted = k;
      continue;
    }
    const size_t w = static_cast<size_t>(wanted);
    if (strikes_[i] < strikes_[w] || (strikes_[i] == strikes_[w] && prices[i] < prices[w])) wanted = k;
  }
  return wanted;
}

bool AutoPlayer::StrikeWorthIt() const {
  const Soldiers field = Field(view_.spawner);
  if (field.enemyAt.empty()) return false;
  // Strikes land on the enemy's front line: the enemy soldier nearest the player's base.
  float front = field.enemyAt.front().z;
  for (const Vector3& p : field.enemyAt) front = std::min(front, p.z);
  int near = 0;
  for (const Vector3& p : field.enemyAt)
    if (p.z - front <= settings_.strikeRadius && std::abs(p.x) <= 4.0f) ++near;
  return near >= settings_.strikeCrowd;
}

// ---- screen geometry ----

std::optional<Vector2> AutoPlayer::PressPoint(const Target& target) const {
  engine::Camera* cam = engine::Camera::main();
  engine::GameObject* obj = TargetObject(target);
  if (!cam || !obj) return std::nullopt;
  const Vector3 at = obj->transform().position();
  static constexpr std::array<float, 7> kAcross = {0.0f, -1.5f, 1.5f, -3.0f, 3.0f, -4.5f, 4.5f};
  static constexpr std::array<float, 4> kUp = {4.5f, 3.0f, 6.0f, 1.5f};
  std::vector<Vector3> candidates;
  if (target.tower) {
    for (float y : kUp)
      for (float x : {0.0f, -0.8f, 0.8f}) candidates.push_back(at + Vector3(x, y, 0.0f));
  } else {
    for (float x : kAcross) candidates.push_back(at + Vector3(x, 0.0f, 0.0f));
  }
  const float h = static_cast<float>(engine::Screen::height());
  for (const Vector3& w : candidates) {
    const Vector3 s = cam->WorldToScreenPoint(w);
    const Vector2 p(s.x, s.y);
    // Keep clear of the screen's edges, where the HUD and the drawers live.
    if (s.z <= 0.0f || !pointer::OnScreen(p) || p.y < h * 0.25f || p.y > h * 0.85f || !pointer::NoUiAt(p)) continue;
    if (pointer::HitAt(p) == obj) return p;
  }
  return std::nullopt;
}

std::optional<Vector2> AutoPlayer::GroundPoint(float screenY) const { return pointer::GroundPoint(screenY); }

bool AutoPlayer::CameraSettled() const { return engine::Distance(lastCamera_, prevCamera_) < 0.01f; }

}  // namespace app
