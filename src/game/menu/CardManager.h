#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace game {

class MenuTutorialOnMenu;

// The army upgrade screen: ten cards (five soldier kinds, five skills) that the chests' cards
// unlock and raise a level at a time. The stored levels are what the battle reads.
class CardManager : public engine::Behaviour {
 public:
  // One card row of the screen.
  struct Card {
    engine::Text* CardCountText = nullptr;
    engine::Text* CardLevelText = nullptr;
    engine::Slider* CardSlider = nullptr;
    engine::Image* CardSliderFillImg = nullptr;
    engine::Button* CardButton = nullptr;  // opens the detail panel; animator trigger "pop"
    engine::GameObject* Particle = nullptr;
    engine::GameObject* LockedPanel = nullptr;  // its second child's image is tinted when unlockable
    engine::GameObject* LevelUpImg = nullptr;
    int CardCount = 0;
    int UpgradedLevel = 0;
    bool Opened = false;
    bool AlwaysOn = false;
    bool ReadyForOpen = false;
    bool ReadyForUpgrade = false;
  };

  // Settings of the screen.
  std::string sliderImg[2] = {"bar", "barReady"};  // fill sprites: normal, ready
  engine::Vector4 LockColor{0.98f, 0.78f, 0.20f, 1.0f};
  engine::GameObject* cardPanel = nullptr;  // the detail panel, with its animator
  engine::Transform* iconBigP = nullptr;
  engine::Transform* iconsSmallP = nullptr;
  engine::Transform* upgradeButtonP = nullptr;
  engine::Text* cardName = nullptr;
  engine::Text* levelText = nullptr;
  engine::Text* explanation = nullptr;
  engine::Text* Damage = nullptr;
  engine::Text* Health = nullptr;
  engine::Text* Range = nullptr;
  engine::Text* DamageUpgrade = nullptr;
  engine::Text* HealthUpgrade = nullptr;
  engine::Slider* levelSlider = nullptr;
  engine::Text* levelSliderText = nullptr;
  engine::Text* rangeSkillText = nullptr;
  engine::Text* rangeSkillUpgradedText = nullptr;
  std::vector<std::string> names, explanations;  // by panel index
  std::vector<int> damages, healths;             // by soldier index
  std::vector<float> ranges;                     // by panel index
  std::vector<float> rangesSkill;                // by skill index
  engine::GameObject* SpellPanels[2] = {nullptr, nullptr};  // soldier stats, skill stats
  engine::GameObject* NotificationDot = nullptr;
  std::vector<Card> soldierCards, skillCards;

  // Run-time state.
  MenuTutorialOnMenu* tutorial_Menu = nullptr;
  std::vector<engine::GameObject*> bigIcons, smallIcons;
  std::vector<engine::Button*> upgradeButtons;
  engine::Animator* anim = nullptr;

  void Start() override;
  void GetComponents();
  void GetData();
  void SetCard();
  void CardReadyForOpen(bool CardType, int CardIndex);
  void CardClickable(bool CardType, int CardIndex);
  void CardEffectSet(bool CardType, int CardIndex, bool Activate);
  void CheckUpgradeDot();
  void CardPanelActivate(int Index);
  void CardClick(int CardIndex);
  void CardPanelClose();
  void CardPanelClosed();

  // Shortest decimal form of a range (3, 3.25, 3.5).
  static std::string ShortNumber(float v);

 private:
  Card& CardOf(bool type, int index) { return (type ? soldierCards : skillCards)[static_cast<size_t>(index)]; }
  engine::Button* UpgradeButton(bool type, int index) const;
};

}  // namespace game
