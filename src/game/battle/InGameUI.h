#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Button;
class Camera;
class CanvasScaler;
class GameObject;
class Image;
struct Template;
class RectTransform;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class AudioManager;
class SpawnManager;
class AIControl;
class TutorialBehaviour;
class CameraPanning;
class MenuTutorialOnGameplay;
class CardSpawner;

// The one controller of a battle scene: start-up, the start of the fight, the clock, pause
// and the hidden speed-up, the result sequences, transitions, the target indicator, and the
// battle economy (income, purchase buttons, experience and card rewards). Its methods live in
// one file per concern: InGameUI (start-up, the fight, the level bar), InGameUIPause,
// InGameUIResults, InGameUITransitions, InGameUIIndicator, InGameUIEconomy and InGameUIPayout.
class InGameUI : public engine::Behaviour {
 public:
  // One HUD purchase button.
  struct Incremental {
    engine::Button* button = nullptr;  // its animator has the trigger "pop"
    engine::GameObject* disabledCover = nullptr;
    engine::GameObject* LockedCover = nullptr;
    engine::Text* priceText = nullptr;  // parent holds the price display
    engine::Text* levelText = nullptr;
  };

  // Battle state read by the rest of the battle.
  bool levelStarted = false;
  bool levelFinished = false;
  float currentTime = 0.0f;
  bool isLoading = false;
  int timescalePressCount = 0;
  bool hapticIsOn = true;
  // How the level ended, for observers (the headless runner): 1 won, -1 lost, 0 not yet.
  int levelResult = 0;

  // Player level of this battle.
  int level = 1;
  int currentExp = 0;
  int levelNeedExp = 40;
  engine::GameObject* levelPanel = nullptr;
  engine::Slider* levelSlider = nullptr;
  engine::Text* playerLevelText = nullptr;
  engine::Text* playerExpText = nullptr;
  engine::GameObject* levelupPanel = nullptr;

  // Collaborators, found at start-up.
  AudioManager* audioManager = nullptr;
  SpawnManager* spawn_Manager = nullptr;
  AIControl* aiControl = nullptr;
  TutorialBehaviour* tutorial_Behaviour = nullptr;
  CameraPanning* CamPan = nullptr;
  MenuTutorialOnGameplay* menuTutorial = nullptr;

  // HUD and panels (set by the scene).
  engine::Text* moneyText = nullptr;
  engine::Text* levelText = nullptr;
  engine::GameObject* tapToStartPanel = nullptr;
  engine::GameObject* pausePanel = nullptr;
  engine::GameObject* pauseButton = nullptr;
  engine::GameObject* levelIndicator = nullptr;
  engine::GameObject* progressSlider = nullptr;
  engine::GameObject* buyButtonPanel = nullptr;
  engine::GameObject* levelCompletePanel = nullptr;
  engine::GameObject* confettiRain = nullptr;
  engine::GameObject* happyEmojisHolder = nullptr;
  engine::GameObject* levelFailPanel = nullptr;
  engine::GameObject* sadEmojisHolder = nullptr;
  engine::Animator* transitionCircleAnim = nullptr;
  int levelCountOfGame = 9;
  engine::Camera* UICam = nullptr;
  engine::CanvasScaler* canvasScaler = nullptr;  // the HUD canvas's scaler
  engine::GameObject* flag = nullptr;            // child 1 is the arrow
  engine::RectTransform* flagrect = nullptr;
  engine::Ref<engine::GameObject> activeFlag;

  // Settings panel.
  engine::Slider* volumeSlider = nullptr;
  engine::Image* soundIcon = nullptr;
  std::string soundOnSprite = "soundOn", soundOffSprite = "soundOff";
  engine::Image* hapticFillImage = nullptr;
  engine::Image* hapticHandleImage = nullptr;
  engine::Image* notificationFillImage = nullptr;
  engine::Image* notificationHandleImage = nullptr;
  std::string fillToggleOnSprite = "toggleFillOn", fillToggleOffSprite = "toggleFillOff";
  std::string handleToggleOnSprite = "toggleHandleOn", handleToggleOffSprite = "toggleHandleOff";

  // Economy and rewards.
  int levelEndPrizeMoney = 100;
  engine::GameObject* moneyTemplate = nullptr;  // the HUD coin icon, animator trigger "pop"
  const engine::Template* coinTemplate = nullptr;  // builds copies of that icon: the flying coins
  engine::Text* prizeMoneyText = nullptr;
  engine::Text* completedPercentageText = nullptr;
  std::vector<int> incrementalPrices;  // declared, not used
  std::vector<int> incrementalPricesSoldier;
  std::vector<int> incrementalPricesSkill;
  std::vector<Incremental> soldierButtons;
  std::vector<Incremental> skillButtons;
  std::vector<engine::GameObject*> SlideIconsSoldier;
  std::vector<engine::GameObject*> SlideIconsSkill;
  const engine::Template* soldierCardTemplate = nullptr;  // chest card tiles
  const engine::Template* skillCardTemplate = nullptr;
  engine::GameObject* levelEndCardsParent = nullptr;
  engine::Animator* cardPanelAnim = nullptr;
  std::vector<std::string> soldierCardNames;
  std::vector<std::string> skillCardNames;
  std::vector<bool> soldierCardData;
  std::vector<bool> skillCardData;
  std::vector<engine::GameObject*> notificationDot;  // [0] soldiers, [1] skills
  std::vector<engine::Text*> notificationDotCount;
  bool tutorialReady = false;
  CardSpawner* cardSpawner = nullptr;  // on the level-up panel
  // Read by the camera, which closes them when the player touches the field.
  engine::Toggle* soldier_CardsUIToggle = nullptr;
  engine::Toggle* skill_CardsUIToggle = nullptr;
  engine::GameObject* CardInfo = nullptr;

  // The desktop always has a keyboard: the phone testers' shortcuts act only with --dev.
  static inline bool developerKeys = false;
  // The player's keys: 1-5 press soldier buttons 0-4, Q W E R T skill buttons 0-4.
  static constexpr const char* kSoldierKeys = "12345";
  static constexpr const char* kSkillKeys = "QWERT";
  static std::string PurchaseKeyLabel(bool soldier, int id);
  // The least HUD height in canvas units a wide window shows.
  static constexpr float kLandscapeHudHeight = 4400.0f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  bool OnMessage(std::string_view name) override;

  // Called by other battle objects.
  void GameEnd(bool Win);
  engine::Routine LevelComplete();
  engine::Routine LevelFail();
  void SetActiveFlag(engine::GameObject* currentFlag);
  void TutorialStart();
  static void SendCustomEvent(std::string eventName, int parameter);
  static void SendLevelEvents(int id);

  // Bound to the HUD.
  void StartLevel();
  void StartEconomy();
  void PauseGame();
  void ResumeGame();
  void ClosePausePanel();
  void IncreaseTimeScale();
  void LoadNextLevel();
  void BackToMainMenu();
  void RestartLevel();
  void HandleVolume();
  void ToggleHaptic();
  void ToggleNotification();

  // Level bar.
  void CalculateLevelValues();
  void LevelUIUpdate();
  void RescaleCanvas();
  static void SetTimeScale(float scale);  // also sets the fixed step to scale x 0.02 s

  // Economy.
  void GetData();
  bool GetCardData(bool type, int Index) const;
  void UpdateIncrementalUI();
  void BuyIncremental(int id);
  void BuySkill(int id);
  void AddMoney(int Value);
  int GetMoneyValue() const;
  void MoneyEarn();
  engine::Routine MoneyEarnRoutine();
  void LevelEarn();
  engine::Routine LevelEarnRoutine();
  void LevelUp();
  void IconChangeSlideSoldierButton();
  void IconChangeSlideSkillButton();
  void CardAdd();
  void CreateCard(bool Soldier_Skill, int CardIndex, int CardCount);
  void ChestCloseTrigger();
  engine::Routine GeneratePrizeMoney();
  engine::Routine CreateMoney();
  engine::Routine HandlePercentage(float percentage);

 private:
  engine::Routine Load();
  engine::Routine LoadMainMenu();
  engine::Routine Restart();
  void BeginTransition();
  void RestoreSoundAndHaptics();
  void PaintSwitch(engine::Image* fill, engine::Image* handle, bool on);
  void UpdateSoundIcon();
  void DeveloperKeys();
  void DesktopKeys();
  void PressPauseButton();
  void PressPurchaseButton(bool soldier, int id);
  void UpdateIndicator();
  void HideHud();
  void ShowOneChild(engine::GameObject* holder);
  void FadeOutMusic();
  void Buy(bool soldier, int id);
  void RefreshButtons(std::vector<Incremental>& buttons, const std::vector<int>& prices, int dot,
                      bool countInactive);
};

}  // namespace game
