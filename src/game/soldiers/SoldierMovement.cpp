/*
 * Moves a soldier in stages: Update first carries it along firstDirection to its lane, then runs
 * it along z, and a coroutine slides it into a trench or hops it out. Entering a trench stops the
 * per-frame run and hands the position to the coroutine; when the hop lands, the run starts again
 * unless the soldier is attacking. The sign in direction steers the run, the slide and the hop
 * alike.
 */
#include "game/soldiers/SoldierMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierAttackControl.h"
#include "game/soldiers/SoldierBehaviour.h"

namespace game {

void SoldierMovement::Start() {
  // CreateGets fetches the components itself, so this covers only a soldier that was not set up
  // through it.
  if (!create) GetComponents();
}

void SoldierMovement::GetComponents() {
  animController = gameObject().GetComponent<SoldierAnimatorController>();
  soldier = this;
  soldier_Behaviour = gameObject().GetComponent<SoldierBehaviour>();
  if (engine::Transform* model = transform().GetChild(0)) stickman = &model->gameObject();
}

void SoldierMovement::CreateGets(bool player_enemy, float first_PoseX, engine::Vector3 dir, int index) {
  create = true;
  player = player_enemy;
  soldierIndex = index;
  // Has to come before SetStickmanRot below, which does nothing until the model is found.
  GetComponents();
  firstPoseX = first_PoseX;
  firstDirection = dir;
  SetStickmanRot(firstDirection);
  firstMove = true;
}

void SoldierMovement::SetSide() { player = gameObject().layer() != 9; }

void SoldierMovement::StartMovement() {
  move = true;
  SetIdle(false);
  if (animController) animController->AnimBool("isRunning", true);
}

void SoldierMovement::StopMovement() {
  move = false;
  SetIdle(true);
  if (animController) animController->AnimBool("isRunning", false);
}

void SoldierMovement::Update() {
  if (!move) return;
  if (firstMove)
    SoldierFirstMove();
  else
    SoldierMove();
}

void SoldierMovement::SoldierFirstMove() {
  engine::Transform& t = transform();
  engine::Vector3 p =
      t.position() + firstDirection * (speed * static_cast<float>(direction) * engine::Time::deltaTime());
  // Snaps to the lane from either side, a window 0.6 wide. At speed 4 and a 0.02 s frame a step is
  // 0.08 for a unit direction, so it cannot be missed; a step longer than the window could pass
  // it, and then the limits at -6 and 6 end the first move.
  if (std::fabs(p.x - firstPoseX) < 0.3f) {
    p.x = firstPoseX;
    SetStickmanRot(engine::Vec3::forward);
    firstMove = false;
  }
  if (p.x < -6.0f) {
    p.x = -6.0f;
    SetStickmanRot(engine::Vec3::forward);
    firstMove = false;
  }
  if (p.x > 6.0f) {
    p.x = 6.0f;
    SetStickmanRot(engine::Vec3::forward);
    firstMove = false;
  }
  t.setPosition(p);
}

void SoldierMovement::SoldierMove() {
  engine::Transform& t = transform();
  t.setPosition(t.position() +
                engine::Vec3::forward * (speed * static_cast<float>(direction) * engine::Time::deltaTime()));
}

void SoldierMovement::InTrenches() {
  in_Trenches = true;
  // Comes first because it clears isRunning, which is set again below.
  StopMovement();
  if (animController) {
    animController->AnimBool("Down", true);
    animController->AnimBool("isRunning", true);  // the run keeps playing during the slide
  }
  TrenchMovement(true);
}

void SoldierMovement::OutTrenches() {
  // From here on DeadRemoveTrenches finds no trench, so the soldier must be taken off the trench's
  // list beforehand, as PassOnIfOpen does. The hop itself waits for JumpTrigger.
  currentTrenches = nullptr;
  in_Trenches = false;
  if (animController) animController->AnimBool("Climb", true);
}

void SoldierMovement::JumpTrigger() { TrenchMovement(false); }

void SoldierMovement::TrenchMovement(bool In_Out) {
  engine::Vector3 p = transform().position();
  if (In_Out) {
    // With direction 1, a soldier entering at z 10 slides to z 13 and y -1; the hop from there
    // lands at z 15.5 and y 0. With direction -1 that same hop would land at z 10.5.
    targetPosTrench = engine::Vector3(p.x, -1.0f, p.z + static_cast<float>(direction) * 3.0f);
    TrenchMovementSpeed = 2.0f;
  } else {
    // Keeps the slide's end point, which the next line overwrites and the early leave below still
    // needs.
    oldPose = targetPosTrench;
    targetPosTrench = engine::Vector3(p.x, 0.0f, p.z + static_cast<float>(direction) * 2.5f);
    startZValue = p.z;
    // The three keys are the start height, a peak one unit above the landing, and the landing:
    // leaving from y -1 gives -1, 1 and 0.
    if (jumpCurve.length() >= 3) {
      jumpCurve.SetKeyValue(0, p.y);
      jumpCurve.SetKeyValue(1, targetPosTrench.y + 1.0f);
      jumpCurve.SetKeyValue(2, targetPosTrench.y);
    }
    TrenchMovementSpeed = 4.0f;
  }
  if (trenchMovementRoutine) {
    StopCoroutine(trenchMovementRoutine);
    // A slide cut short by an early leave order is completed before the jump.
    if (!In_Out) transform().setPosition(oldPose);
  }
  trenchMovementRoutine = StartCoroutine(TrenchMoveRoutine(In_Out));
}

engine::Routine SoldierMovement::TrenchMoveRoutine(bool Control) {
  while (true) {
    engine::Transform& t = transform();
    engine::Vector3 p = t.position();
    // Tested before the step, so a soldier that reaches the target settles on the next frame. The
    // snap removes the remainder, up to 0.1.
    if (engine::Distance(p, targetPosTrench) <= 0.1f) {
      t.setPosition(targetPosTrench);
      if (Control) {
        if (animController) {
          animController->AnimBool("Down", false);
          animController->AnimBool("isRunning", false);
        }
        AddRemoveTrenchBuff(true);
        PassOnIfOpen();
      } else {
        if (animController) animController->AnimBool("Climb", false);
        AddRemoveTrenchBuff(false);
        // A soldier that lands while attacking stays put; AttackEndMoveControl can start it later,
        // as in_Trenches is already false.
        if (!soldier_Behaviour || !soldier_Behaviour->soldier_AttackControl ||
            !soldier_Behaviour->soldier_AttackControl->onAttack)
          StartMovement();
      }
      co_return;
    }
    engine::Vector3 next =
        engine::MoveTowards(p, targetPosTrench, TrenchMovementSpeed * engine::Time::deltaTime());
    if (!Control) {
      // k is the share of the hop's z already covered: going from 13 to 15.5, z 14.25 gives 0.5.
      // Both differences change sign together, so it works in either direction; a zero span takes
      // the end of the curve.
      float span = targetPosTrench.z - startZValue;
      float k = span != 0.0f ? engine::Mathf::Clamp01((next.z - startZValue) / span) : 1.0f;
      next.y = jumpCurve.Evaluate(k);
    }
    t.setPosition(next);
    co_await engine::WaitForNextFrame();
  }
}

void SoldierMovement::AddRemoveTrenchBuff(bool Control) {
  AddedBuff = Control;
  if (soldier_Behaviour) soldier_Behaviour->SetTrench(Control);
}

// Both sides run to higher z for 1, but an enemy's model hangs under a root that faces lower z, so
// its local facing is the opposite one. Any value other than 1 or -1 is stored and leaves the
// facing as it was.
void SoldierMovement::SetDirection(int value) {
  direction = value;
  if (value == 1)
    mainDirection = player ? engine::Vec3::forward : engine::Vec3::back;
  else if (value == -1)
    mainDirection = player ? engine::Vec3::back : engine::Vec3::forward;
  else
    return;
  SetStickmanRot(mainDirection);
}

void SoldierMovement::AttackDirection(int, bool control, engine::Vector3 EnemyPose) {
  if (!control) {
    SetStickmanRot(mainDirection);
    return;
  }
  engine::Vector3 p = transform().position();
  // The enemy template's root faces lower z, so its model looks the other way round.
  engine::Vector3 v = player ? EnemyPose - p : p - EnemyPose;
  float len = engine::Magnitude(v);
  // An enemy on the very same spot gives no direction, so the model keeps its facing.
  if (len > 0.00001f) SetStickmanRot(v / len);
}

void SoldierMovement::AttackEndMoveControl() {
  if (in_Trenches || !create) return;
  StartMovement();
}

void SoldierMovement::SetStickmanRot(engine::Vector3 TargetDirection) {
  if (!stickman) return;
  // mainDirection stays zero until SetDirection is given 1 or -1, so AttackDirection can pass a
  // zero vector here; it has no direction to look along.
  if (engine::Magnitude(TargetDirection) <= 0.0f) {
    stickman->transform().setLocalRotation(engine::Identity());
    return;
  }
  stickman->transform().setLocalRotation(engine::LookRotation(TargetDirection, engine::Vec3::up));
}


void SoldierMovement::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag("Trenches")) return;
  EnterTrench(other.gameObject().GetComponentInParent<TrenchesControl>());
}

// A null trench still makes the soldier slide in; PassOnIfOpen and DeadRemoveTrenches then have
// nothing to act on.
void SoldierMovement::EnterTrench(TrenchesControl* trench) {
  currentTrenches = trench;
  if (trench) {
    trench->SetTrenchesOwned(player);
    trench->AddSoldier(soldier ? soldier : this);
  }
  InTrenches();
}

void SoldierMovement::PassOnIfOpen() {
  TrenchesControl* trench = currentTrenches.get();
  if (!trench || !trench->pass) return;
  trench->RemoveSoldier(soldier ? soldier : this);
  OutTrenches();
  // Turns a soldier that was heading back, so that a later JumpTrigger hops to higher z.
  SetDirection(1);
}

void SoldierMovement::DeadRemoveTrenches() {
  if (TrenchesControl* trench = currentTrenches.get()) trench->RemoveSoldier(soldier ? soldier : this);
}

}  // namespace game
