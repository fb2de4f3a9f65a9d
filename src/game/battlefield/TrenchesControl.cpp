/*
 * Runs a trench from three inputs: soldiers entering and leaving, direct orders, and a target
 * handed down by the trench manager. Orders, and targets lying elsewhere on the field, end in
 * SendAll, which empties the list of soldiers. A press runs ClickWait and then SliderLoad, and a
 * completed hold comes back through the manager as SetTargetTrench. Both hold phases share the
 * ClickRoutine handle, so a release can stop either. Start fetches the components before it
 * launches the polling loop that uses them.
 */
#include "game/battlefield/TrenchesControl.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/AIControl.h"
#include "game/battlefield/TrenchManager.h"
#include "game/battlefield/TrenchesAnimatorController.h"
#include "game/camera/CameraPanning.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/tutorial/TutorialBehaviour.h"

namespace game {

namespace {
constexpr double kUpdatePeriod = 0.1;
constexpr double kClickWait = 0.1;
enum Button { kUp = 0, kDown = 1, kPass = 2 };

void Show(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void TrenchesControl::Start() {
  soldiers.clear();
  Show(trenchesCanvas, false);
  GetComponents();
  StartCoroutine(UpdateLoop());
}

void TrenchesControl::GetComponents() {
  gameUI = scene().FindObjectOfType<InGameUI>();
  AI = scene().FindObjectOfType<AIControl>();
  tutorial_Behaviour = scene().FindObjectOfType<TutorialBehaviour>();
  camPan = scene().FindObjectOfType<CameraPanning>();
  currentTrench = this;
  trenches_Animator_Controller = gameObject().GetComponent<TrenchesAnimatorController>();
  engine::Transform* parent = transform().parent();
  // The search begins at the parent, so a manager on this object itself is not considered.
  trench_Manager = parent ? parent->gameObject().GetComponentInParent<TrenchManager>() : nullptr;
  const auto& kids = transform().children();
  Flag = kids.empty() ? nullptr : &kids.back()->gameObject();
}

int TrenchesControl::Index() const { return trench_Manager ? trench_Manager->GetTrenchIndex(this) : 0; }

engine::Routine TrenchesControl::UpdateLoop() {
  // Polled, not per frame: ten orders a second are plenty for soldiers arriving one by one.
  while (true) {
    co_await engine::WaitForSeconds(kUpdatePeriod);
    if (trenchesOwnerPlayer) UpdateTrench();
  }
}

// Compares z alone. With the trench at 10, a target at 30 sends up and one at 5 sends down; at
// equal z nothing is sent, which keeps soldiers in the trench that is itself the target.
void TrenchesControl::UpdateTrench() {
  engine::GameObject* area = targetArea.get();
  if (!area) return;
  float target = area->transform().position().z, here = transform().position().z;
  if (target > here)
    UpButtonEvent();
  else if (target < here)
    DownButtonEvent();
}

// The trace fires only on a change of owner, but the AI is told on each call.
void TrenchesControl::SetTrenchesOwned(bool Owner) {
  bool changed = Owner != trenchesOwnerPlayer;
  trenchesOwnerPlayer = Owner;
  if (changed) engine::Trace::Emit("trench", {{"index", Index()}, {"owner", Owner ? "player" : "enemy"}});
  if (!Owner) {
    if (AI) AI->AddTrench(this);
    return;
  }
  if (AI) AI->RemoveTrench(this);
  if (tutorial_Behaviour && tutorial_Behaviour->Tutorial && Index() == 1) tutorial_Behaviour->SetLastTrenchTutorial();
}

void TrenchesControl::AddSoldier(SoldierMovement* Soldier) {
  if (trenchesOwnerPlayer && tutorial_Behaviour) tutorial_Behaviour->TutorialState(2);
  soldiers.emplace_back(Soldier);
}

void TrenchesControl::RemoveSoldier(SoldierMovement* Soldier) {
  auto it = std::find_if(soldiers.begin(), soldiers.end(),
                         [Soldier](const engine::Ref<SoldierMovement>& s) { return s.get() == Soldier; });
  // Erases one entry at most; a soldier that is not listed is no error, as after SendAll has
  // cleared the list.
  if (it != soldiers.end()) soldiers.erase(it);
}

void TrenchesControl::RemoveSoldiers() { soldiers.clear(); }

void TrenchesControl::UpButtonEvent() {
  if (trenchesOwnerPlayer && gameUI && !gameUI->levelFinished && tutorial_Behaviour) tutorial_Behaviour->TutorialState(3);
  SendAll(+1, kUp);
}

void TrenchesControl::DownButtonEvent() { SendAll(-1, kDown); }

void TrenchesControl::SendAll(int direction, int button) {
  // A soldier leaving may call back into RemoveSoldier, so walk a copy.
  std::vector<engine::Ref<SoldierMovement>> leaving = soldiers;
  int sent = 0;
  for (const auto& ref : leaving) {
    SoldierMovement* soldier = ref.get();
    if (!soldier) continue;
    // The direction is set before the soldier is told to leave, so it is already in place when
    // leaving starts.
    soldier->SetDirection(direction);
    soldier->OutTrenches();
    ++sent;
  }
  if (engine::Animator* animator = ButtonAnimators[button]) animator->SetTrigger("Pressed");
  RemoveSoldiers();
  // Empty orders repeat ten times a second from a held trench; only real ones are traced.
  if (sent > 0) engine::Trace::Emit("order", {{"index", Index()}, {"direction", direction}, {"soldiers", sent}});
}

void TrenchesControl::PassButtonEvent() {
  pass = !pass;
  if (engine::Animator* toggle = ButtonAnimators[kPass]) {
    toggle->SetBool("Toggle", pass);
    const auto& kids = toggle->gameObject().transform().children();
    if (!kids.empty())
      if (auto* mesh = kids.front()->gameObject().GetComponent<engine::MeshRenderer>())
        mesh->material = ButtonMats[pass ? 1 : 0];
  }
  // Turning pass on also sends up the soldiers already inside; turning it off gives no order.
  if (pass) UpButtonEvent();
}

bool TrenchesControl::Panning() const { return camPan && camPan->isPanning; }

void TrenchesControl::ClickTrench() {
  if (!camPan || !gameUI || !gameUI->levelStarted || camPan->isPanning) return;
  EnumeratorStartController(ClickWait());
}

// ClickWait calls this from inside itself, which stops the handle it is running on, so the call
// has to stay its last step.
void TrenchesControl::EnumeratorStartController(engine::Routine routine) {
  StopCoroutine(ClickRoutine);
  ClickRoutine = StartCoroutine(std::move(routine));
}

// The short wait lets a quick drag show itself as a pan before the display appears.
engine::Routine TrenchesControl::ClickWait() {
  co_await engine::WaitForSeconds(kClickWait);
  if (Panning()) {
    Show(trenchesCanvas, false);
    co_return;
  }
  EnumeratorStartController(SliderLoad());
}

// Progress counts seconds up to 1. With frames of 0.25 s the slider gets 0.25, 0.5, 0.75 and 1,
// then the target is set. Together with ClickWait that is about 1.1 s, below the camera's
// kPanHoldSeconds of 1.2; if it took longer, a still hold would turn into a pan and cancel itself.
engine::Routine TrenchesControl::SliderLoad() {
  Show(trenchesCanvas, true);
  float progress = engine::Time::deltaTime();
  while (true) {
    if (FlagSlider) FlagSlider->setValue(progress);
    if (Panning()) {
      Show(trenchesCanvas, false);
      co_return;
    }
    if (progress < 1.0f) {
      progress += engine::Time::deltaTime();
      co_await engine::WaitForNextFrame();
      continue;
    }
    Show(trenchesCanvas, false);
    if (trench_Manager) trench_Manager->SetTargetTrenchPlayer(this);
    co_return;
  }
}

// Cancels whichever hold phase is running; after a completed hold the target stays set.
void TrenchesControl::MouseUpEvent() {
  StopCoroutine(ClickRoutine);
  Show(trenchesCanvas, false);
}

void TrenchesControl::SetTargetTrench(bool value, engine::GameObject* area) {
  // Stored for an enemy trench too, so if the player takes it later the polling loop starts
  // sending toward this target.
  targetArea = area;
  Show(Flag, value);
  if (value) {
    if (gameUI) gameUI->SetActiveFlag(Flag);
    return;
  }
  // Sends at once instead of waiting for the next poll.
  if (!trenchesOwnerPlayer || !area) return;
  float target = area->transform().position().z, here = transform().position().z;
  if (target > here)
    UpButtonEvent();
  else if (target < here)
    DownButtonEvent();
}

}  // namespace game
