#include "game/battle/InGameUI.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/Haptics.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/battlefield/AIControl.h"
#include "game/battlefield/SpawnManager.h"
#include "game/camera/CameraPanning.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/tutorial/MenuTutorialOnGameplay.h"
#include "game/tutorial/TutorialBehaviour.h"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {
void SetText(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}
void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

void InGameUI::Start() {
  engine::Time::setTargetFrameRate(60);
  engine::Scene& scene = gameObject().scene();
  audioManager = scene.FindObjectOfType<AudioManager>();
  spawn_Manager = scene.FindObjectOfType<SpawnManager>();
  aiControl = scene.FindObjectOfType<AIControl>();
  tutorial_Behaviour = scene.FindObjectOfType<TutorialBehaviour>();
  CamPan = scene.FindObjectOfType<CameraPanning>();
  menuTutorial = gameObject().GetComponent<MenuTutorialOnGameplay>();

  SaveLoadManager::SetMoney(0);
  SetTimeScale(1.0f);
  currentTime = 0.0f;
  engine::Trace::SetClock(&currentTime);
  engine::Trace::Emit("scene", {{"index", scene.buildIndex()}});

  const int recorded = SaveLoadManager::GetLastPlayedLevel();
  if (recorded != scene.buildIndex()) engine::SceneManager::LoadScene(recorded);

  SetText(moneyText, std::to_string(SaveLoadManager::GetMoney()));
  SetText(levelText, std::to_string(SaveLoadManager::GetCurrentPlayedLevel()));
  RescaleCanvas();
  if (volumeSlider) volumeSlider->onValueChanged.AddListener([this](float) { HandleVolume(); });
  RestoreSoundAndHaptics();
  UpdateIncrementalUI();
  CalculateLevelValues();
  LevelUIUpdate();
  SendLevelEvents(0);
  GetData();
  UpdateIncrementalUI();
}

void InGameUI::OnDestroy() { engine::Trace::ReleaseClock(&currentTime); }

void InGameUI::Update() {
  currentTime += engine::Time::deltaTime();
  if (developerKeys) DeveloperKeys();
  UpdateIndicator();
}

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
    SaveLoadManager::AddMoney(10);
    SetText(moneyText, std::to_string(SaveLoadManager::GetMoney()));
    UpdateIncrementalUI();
  }
}

void InGameUI::SetTimeScale(float scale) {
  engine::Time::setTimeScale(scale);
  engine::Time::setFixedDeltaTime(scale * 0.02f);
}

void InGameUI::RescaleCanvas() {
  if (!canvasScaler) return;
  const float r = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
  const float x = r < 1.6f ? 4100.0f : (r < 1.95f ? 3000.0f : 2560.0f);
  canvasScaler->referenceResolution = Vector2(x, 1440.0f);
}

void InGameUI::RestoreSoundAndHaptics() {
  hapticIsOn = SaveLoadManager::GetHapticState();
  if (volumeSlider) volumeSlider->SetValueWithoutNotify(SaveLoadManager::getSoundVolume());
  UpdateSoundIcon();
  engine::Haptics::SetHapticsActive(hapticIsOn);
  PaintSwitch(hapticFillImage, hapticHandleImage, hapticIsOn);
}

void InGameUI::UpdateSoundIcon() {
  if (!soundIcon || !volumeSlider) return;
  soundIcon->sprite = volumeSlider->value() < 0.05f ? soundOffSprite : soundOnSprite;
}

void InGameUI::PaintSwitch(engine::Image* fill, engine::Image* handle, bool on) {
  if (fill) fill->sprite = on ? fillToggleOnSprite : fillToggleOffSprite;
  if (handle) {
    handle->sprite = on ? handleToggleOnSprite : handleToggleOffSprite;
    engine::RectTransform::Of(handle->gameObject()).anchoredPosition = Vector2(on ? 45.0f : -45.0f, -5.4f);
  }
}

void InGameUI::CalculateLevelValues() {
  currentExp = 0;
  levelNeedExp = level * 40;
  if (levelSlider) levelSlider->SetValueWithoutNotify(0.0f);
}

void InGameUI::LevelUIUpdate() {
  const float v = levelNeedExp > 0 ? static_cast<float>(currentExp) / static_cast<float>(levelNeedExp) : 0.0f;
  if (levelSlider) levelSlider->SetValueWithoutNotify(v);
  SetText(playerExpText, "%" + std::to_string(static_cast<int>(std::floor(v * 100.0f))));
  SetText(playerLevelText, std::to_string(level));
}

void InGameUI::SendLevelEvents(int id) {
  const int stage = SaveLoadManager::GetFakeLevel();
  switch (id) {
    case 0: engine::AnalyticsClient::LevelStarted(stage); break;
    case 1: engine::AnalyticsClient::LevelCompleted(stage); break;
    case 2: engine::AnalyticsClient::LevelFailed(stage); break;
    default: break;
  }
}

void InGameUI::SendCustomEvent(std::string eventName, int parameter) {
  engine::AnalyticsClient::CustomEvent(eventName, parameter);
}

// ---- the fight ----

void InGameUI::StartLevel() {
  Show(tapToStartPanel, false);
  if (CamPan) CamPan->StartCamAnim();
}

void InGameUI::TutorialStart() {
  if (levelStarted) return;  // the intro and the panning lesson may both report the start
  levelStarted = true;
  Show(tapToStartPanel, false);
  engine::Trace::Emit("fight_start");
  for (SoldierBehaviour* s : gameObject().scene().FindObjectsOfType<SoldierBehaviour>()) s->StartGame();
  if (aiControl) aiControl->GameStart();
  StartCoroutine(MoneyEarnRoutine());
  // Nothing else in a battle starts the experience bar: it fills from the start of the fight.
  StartCoroutine(LevelEarnRoutine());
}

void InGameUI::StartEconomy() { StartCoroutine(MoneyEarnRoutine()); }

void InGameUI::PauseGame() {
  Show(pausePanel, true);
  engine::Haptics::Selection();
  if (audioManager) audioManager->Play("buttonClick");
  SetTimeScale(0.0f);
}

void InGameUI::ResumeGame() {
  SetTimeScale(1.0f);
  Invoke("ClosePausePanel", 0.2f);
  engine::Haptics::Selection();
  if (audioManager) audioManager->Play("buttonClick");
}

void InGameUI::ClosePausePanel() { Show(pausePanel, false); }

void InGameUI::IncreaseTimeScale() {
  ++timescalePressCount;
  if (timescalePressCount > 4) {
    SetTimeScale(3.0f);
    timescalePressCount = 0;
    Show(pausePanel, false);
  }
}

void InGameUI::SetActiveFlag(GameObject* currentFlag) {
  activeFlag = currentFlag;
  Show(flag, true);
}

void InGameUI::UpdateIndicator() {
  if (!activeFlag) {
    Show(flag, false);
    return;
  }
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !flag) return;
  Vector3 p = cam->WorldToScreenPoint(activeFlag->transform().position());
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  // The margins are a 1080 x 1920 screen's pixels; on other screens they keep their share of
  // it, or a small window would have no inner rectangle left and always show the indicator.
  const float side = 100.0f * w / 1080.0f, bottom = 900.0f * h / 1920.0f, top = 350.0f * h / 1920.0f;
  const bool needed = p.x <= side || p.y <= bottom || p.x >= w - side || p.y >= h - top;
  Show(flag, needed);
  if (needed) {
    p.x = engine::Mathf::Clamp(p.x, side, w - side);
    p.y = engine::Mathf::Clamp(p.y, bottom, h - top);
    if (CamPan) {
      const Vector3 local = CamPan->transform().InverseTransformPoint(activeFlag->transform().position());
      if (engine::Transform* arrow = flag->transform().GetChild(1))
        arrow->setEulerAngles(Vector3(0.0f, 0.0f, engine::Mathf::Rad2Deg * std::atan2(-local.x, local.z)));
    }
  }
  // The HUD is a screen-space canvas: its points are screen points.
  if (flagrect) flagrect->SetScreenCenter(Vector2(p.x, p.y));
}

// ---- the end of a level ----

void InGameUI::GameEnd(bool Win) {
  engine::Trace::Emit("game_end", {{"win", Win}});
  if (spawn_Manager) {
    spawn_Manager->KillAllSoldiers(!Win);
    spawn_Manager->WinnerSoldiers(Win);
  }
}

void InGameUI::ShowOneChild(GameObject* holder) {
  if (!holder) return;
  engine::Transform& t = holder->transform();
  for (int i = 0; i < t.childCount(); ++i) t.GetChild(i)->gameObject().SetActive(false);
  if (t.childCount() > 0) t.GetChild(engine::Random::Range(0, t.childCount()))->gameObject().SetActive(true);
}

void InGameUI::HideHud() {
  Show(pauseButton, false);
  Show(levelIndicator, false);
  Show(progressSlider, false);
  Show(buyButtonPanel, false);
  Show(levelPanel, false);
}

engine::Routine InGameUI::LevelComplete() {
  levelResult = 1;
  engine::Trace::Emit("level_end", {{"result", "victory"}});
  SendLevelEvents(1);
  if (aiControl) aiControl->GameEnd();
  if (tutorial_Behaviour && tutorial_Behaviour->TutorialArrow) tutorial_Behaviour->TutorialArrow->SetActive(false);
  if (SaveLoadManager::GetCurrentPlayedLevel() == SaveLoadManager::GetFakeLevel()) {
    SaveLoadManager::IncreaseFakeLevel();
    SaveLoadManager::SetCurrentPlayedLevel(SaveLoadManager::GetFakeLevel());
  }
  for (int i = 0; i < 3; ++i) CardAdd();
  ShowOneChild(happyEmojisHolder);
  levelFinished = true;
  Show(levelupPanel, false);
  co_await engine::WaitForSeconds(3.0);
  HideHud();
  Show(confettiRain, true);
  Show(levelCompletePanel, true);
  engine::Trace::Emit("result_screen", {{"result", "victory"}});
  // The victory screen opens with the payout: prize count-up and completion; its chest
  // animation's end brings the cards.
  StartCoroutine(GeneratePrizeMoney());
  StartCoroutine(HandlePercentage(1.0f));
}

engine::Routine InGameUI::LevelFail() {
  levelResult = -1;
  engine::Trace::Emit("level_end", {{"result", "defeat"}});
  SendLevelEvents(2);
  if (aiControl) aiControl->GameEnd();
  if (tutorial_Behaviour) tutorial_Behaviour->ActivateTutorialHand(false);
  ShowOneChild(sadEmojisHolder);
  levelFinished = true;
  Show(levelupPanel, false);
  co_await engine::WaitForSeconds(2.0);
  HideHud();
  Show(levelFailPanel, true);
  engine::Trace::Emit("result_screen", {{"result", "defeat"}});
}

// ---- transitions ----

void InGameUI::LoadNextLevel() {
  if (!isLoading) StartCoroutine(Load());
}
void InGameUI::BackToMainMenu() {
  if (!isLoading) StartCoroutine(LoadMainMenu());
}
void InGameUI::RestartLevel() {
  if (!isLoading) StartCoroutine(Restart());
}

void InGameUI::BeginTransition() {
  isLoading = true;
  SetTimeScale(1.0f);
  engine::Haptics::Selection();
  if (audioManager) audioManager->Play("buttonClick");
  if (transitionCircleAnim) transitionCircleAnim->SetBool("on", true);
}

namespace {
void LoadAndTrace(int index) {
  engine::Trace::Emit("scene_load", {{"index", index}});
  engine::SceneManager::LoadScene(index);
}
}  // namespace

engine::Routine InGameUI::Load() {
  BeginTransition();
  co_await engine::WaitForSecondsRealtime(0.5);
  const int index = gameObject().scene().buildIndex();
  const int next = index == levelCountOfGame ? 2 : index + 1;
  SaveLoadManager::SetLastPlayedLevel(next);
  LoadAndTrace(next);
}

engine::Routine InGameUI::LoadMainMenu() {
  BeginTransition();
  co_await engine::WaitForSecondsRealtime(0.5);
  LoadAndTrace(1);
}

engine::Routine InGameUI::Restart() {
  BeginTransition();
  co_await engine::WaitForSeconds(1.0);
  LoadAndTrace(gameObject().scene().buildIndex());
}

// ---- settings ----

void InGameUI::HandleVolume() {
  if (!volumeSlider) return;
  SaveLoadManager::SetSoundVolume(volumeSlider->value());
  UpdateSoundIcon();
  engine::Haptics::Selection();
  if (audioManager) audioManager->ChangeVolume();
}

void InGameUI::ToggleHaptic() {
  hapticIsOn = !SaveLoadManager::GetHapticState();
  SaveLoadManager::SetHapticState(hapticIsOn ? 1 : 0);
  engine::Haptics::SetHapticsActive(hapticIsOn);
  PaintSwitch(hapticFillImage, hapticHandleImage, hapticIsOn);
  engine::Haptics::Selection();
  if (audioManager) audioManager->Play("buttonClick");
}

void InGameUI::ToggleNotification() {
  PaintSwitch(notificationFillImage, notificationHandleImage, hapticIsOn);
  engine::Haptics::Selection();
  if (audioManager) audioManager->Play("buttonClick");
}

}  // namespace game
