/*
 * Handles a tower's damage, its fall and its choice as a target. TakeDamage lowers the health and,
 * on the fall, passes to LevelEnd, which starts the TowerDestroy blasts beside the InGameUI's win
 * or lose routine; the last blast swaps the mesh for loose pieces and reports GameEnd. Apart from
 * that, SetTargetTower and MouseUpEvent start and cancel a hold that makes this tower the target
 * once it has lasted long enough.
 */
#include "game/battlefield/TowerBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/TrenchManager.h"
#include "game/camera/CameraPanning.h"
#include "game/audio/AudioManager.h"
#include "game/camera/CameraShake.h"
#include "game/soldiers/SoldierBehaviour.h"

namespace game {

namespace {
constexpr int kPieceCount = 20;
constexpr float kBlastGap = 0.5f;
constexpr float kShakeIntensity = 3.0f, kShakeTime = 0.5f;
constexpr float kPieceForce = 5.0f, kPieceRadius = 5.0f;
constexpr double kFlashTime = 0.01;

void Show(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
const char* SideName(bool side) { return side ? "player" : "enemy"; }
}  // namespace

void TowerBehaviour::Start() {
  GetComponents();
  totalHealth = currentHealth = startHealth;
}

void TowerBehaviour::GetComponents() {
  gameUI = scene().FindObjectOfType<InGameUI>();
  camPan = scene().FindObjectOfType<CameraPanning>();
  trenchManager = scene().FindObjectOfType<TrenchManager>();
  towerMesh = gameObject().GetComponent<engine::MeshRenderer>();
}

// The flag is found by position: it has to stay the tower's last child.
engine::GameObject* TowerBehaviour::GetFlag() const {
  const auto& kids = gameObject().transform().children();
  return kids.empty() ? nullptr : &kids.back()->gameObject();
}

void TowerBehaviour::TakeDamage(int damage) {
  currentHealth -= damage;
  if (currentHealth != totalHealth && currentHealth > 0) Show(towerCanvas, true);
  // Below zero, not at zero: a tower knocked to exactly 0 stands until the next hit.
  bool fell = currentHealth < 0;
  if (fell) {
    Show(towerCanvas, false);
    // A tower at 3 hit for 5 falls at -2 and is clamped to 0 for the trace and slider. Later hits
    // take it below zero again and call LevelEnd again, where the levelFinished check has to turn
    // them away.
    currentHealth = 0;
  }
  engine::Trace::Emit("tower_hit", {{"side", SideName(side)}, {"damage", damage}, {"health", currentHealth}});
  // A tower under fire from a dozen rifles thuds once per clip, not once per shot.
  if (AudioManager* audio = AudioManager::Current()) audio->PlayIfIdle("towerHit");
  if (fell) LevelEnd();

  // A totalHealth of 0 or less reads as an empty bar instead of being divided by.
  if (healthSlider) healthSlider->setValue(totalHealth > 0 ? static_cast<float>(currentHealth) / totalHealth : 0.0f);

  // Stops a flash still running, whose restore step would otherwise cut the new one short.
  StopCoroutine(EffectRoutine);
  EffectRoutine = StartCoroutine(HitEffect());

  engine::Vector3 t = transform().position();
  // Integer ranges divided by ten: x shifts by -1.2 to 1.2 and y by 0 to 4.9.
  engine::Vector3 p{t.x + engine::Random::Range(-12, 13) / 10.0f, t.y + engine::Random::Range(0, 50) / 10.0f, t.z - 2.0f};
  SpawnAt(decalParticle, p);
  SpawnAt(dirtParticle, p);
}

void TowerBehaviour::SpawnAt(const engine::Template& t, engine::Vector3 p) {
  if (t.build) scene().Instantiate(t, p, t.rotation);
}

engine::Routine TowerBehaviour::HitEffect() {
  if (towerMesh && towerMats[1]) towerMesh->material = towerMats[1];
  co_await engine::WaitForSeconds(kFlashTime);
  if (towerMesh && towerMats[0]) towerMesh->material = towerMats[0];
}

void TowerBehaviour::LevelEnd() {
  // Only the first tower to fall ends the level.
  if (!gameUI || gameUI->levelFinished) return;
  StartCoroutine(TowerDestroy());
  // side is true for the player's tower, so its fall loses the level.
  if (side)
    StartCoroutine(gameUI->LevelFail());
  else
    StartCoroutine(gameUI->LevelComplete());
}

// Blasts come at about 0, 0.5 and 1 s, and the last one breaks the tower, so it stands through the
// first two.
engine::Routine TowerBehaviour::TowerDestroy() {
  TowerFinisherBombs(false, 1);
  co_await engine::WaitForSeconds(kBlastGap);
  TowerFinisherBombs(false, 2);
  co_await engine::WaitForSeconds(kBlastGap);
  TowerFinisherBombs(true, 3);
}

void TowerBehaviour::TowerFinisherBombs(bool LastBomb, int number) {
  engine::Vector3 t = transform().position();
  engine::Vector3 q{t.x + engine::Random::Range(-30, 30) / 10.0f, t.y + engine::Random::Range(30, 50) / 10.0f,
                    t.z - engine::Random::Range(15, 22) / 10.0f};
  engine::Trace::Emit("blast", {{"tower", SideName(side)}, {"n", number}});
  if (LastBomb) TowerPieceExplosion(q);
  SpawnAt(explosionParticle, q);
  if (AudioManager* audio = AudioManager::Current()) audio->Play("explosion");
  if (CameraShake* shake = CameraShake::Instance()) shake->ShakeCamera(kShakeIntensity, kShakeTime);
}

void TowerBehaviour::TowerPieceExplosion(engine::Vector3 BombPose) {
  broken = true;
  if (gameUI) gameUI->GameEnd(!side);
  if (SoldierBehaviour* soldier = towerSoldier.get()) {
    // The blow, credited to the other side, is set before Dead() so it is in place when the death
    // is handled.
    soldier->lastBlow = {"tower_fall", -1, !side};
    soldier->Dead();
  }
  if (towerPieces) towerPieces->SetActive(true);
  if (towerMesh) towerMesh->setEnabled(false);
  if (!towerPieces) return;
  const auto& pieces = towerPieces->transform().children();
  // Stops at 20 or at the last child, whichever comes first; children without a Rigidbody are
  // passed over.
  for (int i = 0; i < kPieceCount && i < static_cast<int>(pieces.size()); ++i)
    if (auto* body = pieces[i]->gameObject().GetComponent<engine::Rigidbody>())
      // An impulse, so the pieces fly at once rather than drift for one physics step.
      body->AddExplosionForce(kPieceForce, BombPose, kPieceRadius, 0.0f, engine::ForceMode::Impulse);
}

void TowerBehaviour::SetTargetTower() {
  if (!gameUI || !gameUI->levelStarted) {
    Show(trenchesCanvas, false);
    return;
  }
  // A new press restarts the hold from the beginning, so two don't run side by side.
  StopCoroutine(ClickRoutine);
  ClickRoutine = StartCoroutine(HoldToTarget());
}

// A release before the hold is complete cancels it without choosing the tower.
void TowerBehaviour::MouseUpEvent() {
  StopCoroutine(ClickRoutine);
  Show(trenchesCanvas, false);
}

engine::Routine TowerBehaviour::HoldToTarget() {
  Show(trenchesCanvas, true);
  // Scaled frame time: the hold lasts a second at normal speed and a third of that at triple.
  float held = engine::Time::deltaTime();
  co_await engine::WaitForNextFrame();
  while (true) {
    if (FlagSlider) FlagSlider->setValue(held);
    // Tested before the hold can complete, so a camera drag drops the press even in the last
    // frame.
    if (camPan && camPan->isPanning) {
      Show(trenchesCanvas, false);
      co_return;
    }
    if (held < 1.0f) {
      held += engine::Time::deltaTime();
      co_await engine::WaitForNextFrame();
      continue;
    }
    Show(trenchesCanvas, false);
    if (trenchManager) trenchManager->SetTower(&gameObject());
    if (gameUI) gameUI->SetActiveFlag(GetFlag());
    engine::Trace::Emit("target", {{"target", "tower"}});
    co_return;
  }
}

}  // namespace game
