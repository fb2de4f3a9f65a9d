/*
 * Sets up a battle scene, keeps its clock and starts the fight. Start finds the collaborators,
 * resets money, time scale and clock, and then fills the HUD from those values, so the order of
 * its steps matters. Update advances the clock and polls the keys and the indicator. The fight
 * itself begins in TutorialStart, which wakes the soldiers and the AI and starts the income and
 * experience routines.
 */
#include "game/battle/InGameUI.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/battle/HudHelpers.h"
#include "game/battlefield/AIControl.h"
#include "game/battlefield/SpawnManager.h"
#include "game/camera/CameraPanning.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/tutorial/MenuTutorialOnGameplay.h"
#include "game/tutorial/TutorialBehaviour.h"

namespace game {

using engine::Vector2;
using hud::SetText;
using hud::Show;

void InGameUI::Start() {
  engine::Time::setTargetFrameRate(60);
  engine::Scene& scene = gameObject().scene();
  audioManager = scene.FindObjectOfType<AudioManager>();
  spawn_Manager = scene.FindObjectOfType<SpawnManager>();
  aiControl = scene.FindObjectOfType<AIControl>();
  tutorial_Behaviour = scene.FindObjectOfType<TutorialBehaviour>();
  CamPan = scene.FindObjectOfType<CameraPanning>();
  menuTutorial = gameObject().GetComponent<MenuTutorialOnGameplay>();

  // A battle starts with no money; this has to come before the money text is written below.
  SaveLoadManager::SetMoney(0);
  SetTimeScale(1.0f);
  currentTime = 0.0f;
  // The trace holds the address of currentTime, so it is set before the first Emit, and OnDestroy
  // must release it before this object goes away.
  engine::Trace::SetClock(&currentTime);
  engine::Trace::Emit("scene", {{"index", scene.buildIndex()}});

  const int recorded = SaveLoadManager::GetLastPlayedLevel();
  // The saved level wins over the scene that happens to be open. There is no return here, so the
  // rest of Start still runs.
  if (recorded != scene.buildIndex()) engine::SceneManager::LoadScene(recorded);

  SetText(moneyText, std::to_string(SaveLoadManager::GetMoney()));
  SetText(levelText, std::to_string(SaveLoadManager::GetCurrentPlayedLevel()));
  RescaleCanvas();
  if (volumeSlider) volumeSlider->onValueChanged.AddListener([this](float) { HandleVolume(); });
  RestoreSoundAndHaptics();
  UpdateIncrementalUI();
  // Sets levelNeedExp, which LevelUIUpdate divides by.
  CalculateLevelValues();
  LevelUIUpdate();
  SendLevelEvents(0);
  GetData();
  UpdateIncrementalUI();
}

void InGameUI::OnDestroy() { engine::Trace::ReleaseClock(&currentTime); }

void InGameUI::Update() {
  currentTime += engine::Time::deltaTime();
  DesktopKeys();
  if (developerKeys) DeveloperKeys();
  UpdateIndicator();
}

// The return value tells whether the message was handled; names other than ClosePausePanel give
// false.
bool InGameUI::OnMessage(std::string_view name) {
  if (name != "ClosePausePanel") return false;
  ClosePausePanel();
  return true;
}

void InGameUI::DeveloperKeys() {
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::C)) {
    Show(levelCompletePanel, false);
    StartCoroutine(LevelComplete());
  }
  if (Input::GetKeyDown(KeyCode::F)) {
    Show(levelFailPanel, false);
    StartCoroutine(LevelFail());
  }
  if (Input::GetKeyDown(KeyCode::Space)) {
    // Text and buttons are refreshed by hand, as both depend on the stored money.
    SaveLoadManager::AddMoney(10);
    SetText(moneyText, std::to_string(SaveLoadManager::GetMoney()));
    UpdateIncrementalUI();
  }
}

void InGameUI::RescaleCanvas() {
  if (!canvasScaler) return;
  // Height over width, so tall screens give large values. A 1080 x 1920 screen gives about 1.78
  // and a reference of 3000 x 1440; 1920 x 1080 gives about 0.56 and 4100 x 4400.
  const float r = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  const float x = r < 1.6f ? 4100.0f : (r < 1.95f ? 3000.0f : 2560.0f);
  // A window about as wide as tall, or wider, keeps the HUD's full height on screen (the
  // result screens need 4400): the scaler takes the smaller of the two fits, and this height
  // binds only there, never on a phone.
  const float y = r < 1.1f ? kLandscapeHudHeight : 1440.0f;
  canvasScaler->referenceResolution = Vector2(x, y);
}

void InGameUI::CalculateLevelValues() {
  currentExp = 0;
  // Level 1 needs 40 experience, level 3 needs 120.
  levelNeedExp = level * 40;
  if (levelSlider) levelSlider->SetValueWithoutNotify(0.0f);
}

void InGameUI::LevelUIUpdate() {
  // With 30 of 40 the bar stands at 0.75 and the text reads %75. A need of 0 gives an empty bar
  // instead of a division by zero.
  const float v = levelNeedExp > 0 ? static_cast<float>(currentExp) / static_cast<float>(levelNeedExp) : 0.0f;
  if (levelSlider) levelSlider->SetValueWithoutNotify(v);
  SetText(playerExpText, "%" + std::to_string(static_cast<int>(std::floor(v * 100.0f))));
  SetText(playerLevelText, std::to_string(level));
}

void InGameUI::SendLevelEvents(int id) {
  // Events carry the number from GetFakeLevel, not the scene's build index; ids other than 0, 1
  // and 2 send nothing.
  const int stage = SaveLoadManager::GetFakeLevel();
  switch (id) {
    case 0:
      engine::AnalyticsClient::LevelStarted(stage);
      break;
    case 1:
      engine::AnalyticsClient::LevelCompleted(stage);
      break;
    case 2:
      engine::AnalyticsClient::LevelFailed(stage);
      break;
    default:
      break;
  }
}

void InGameUI::SendCustomEvent(std::string eventName, int parameter) {
  engine::AnalyticsClient::CustomEvent(eventName, parameter);
}

// ---- the fight ----

void InGameUI::StartLevel() {
  // Hides the prompt and starts the camera animation; levelStarted is left for TutorialStart to
  // set.
  Show(tapToStartPanel, false);
  if (CamPan) CamPan->StartCamAnim();
}

void InGameUI::TutorialStart() {
  if (levelStarted) return;  // the intro and the panning lesson may both report the start
  // Set before anything else starts, so a second report cannot start the routines twice.
  levelStarted = true;
  Show(tapToStartPanel, false);
  engine::Trace::Emit("fight_start");
  for (SoldierBehaviour* s : gameObject().scene().FindObjectsOfType<SoldierBehaviour>()) s->StartGame();
  if (aiControl) aiControl->GameStart();
  StartCoroutine(MoneyEarnRoutine());
  // Nothing else in a battle starts the experience bar: it fills from the start of the fight.
  StartCoroutine(LevelEarnRoutine());
}

// Starts the income alone: no soldiers, AI or experience bar, and levelStarted is untouched.
void InGameUI::StartEconomy() { StartCoroutine(MoneyEarnRoutine()); }

}  // namespace game
