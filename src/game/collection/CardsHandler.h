#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/collection/Card.h"
#include "game/collection/CardDB.h"
#include "game/collection/EquipSlot.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class ParticleSystem;
class Slider;
class Text;
struct Template;
}  // namespace engine

namespace game {

class CardBehaviour;

// Runs the skill-card collection screen: one tile per card of the database, packs bought
// and revealed card by card, a bought-card level that shifts the random choice toward
// later cards, and a row of equip slots. Progress is saved under "skillLevels" and
// "equippedSkills" after every change.
class CardsHandler : public engine::Behaviour {
 public:
  static constexpr int kMaxCardLevel = 14;  // shown as 15
  static const std::array<int, 14> commonNeededCardCount;
  static const std::array<int, 14> uncommonNeededCardCount;
  static const std::array<int, 14> rareNeededCardCount;
  static const std::array<int, 14> epicNeededCardCount;
  static const std::array<int, 14> legendaryNeededCardCount;
  static const std::array<int, 11> buyUpgradeNeededCardCount;
  static constexpr const char* kSkillLevelsKey = "skillLevels";
  static constexpr const char* kEquippedSkillsKey = "equippedSkills";

  // True while an equip waits for a slot tap; the detail panel stays shut meanwhile.
  static bool IsEquipping;

  // Cards the card needs for its next level (the level-13 entry from level 13 on).
  static int GetNeededCard(const Card& card);
  static bool IsCardMaxedOut(const Card& card) { return card._level > 13; }

  // Settings.
  std::shared_ptr<CardDB> cards;
  const engine::Template* tileTemplate = nullptr;
  engine::GameObject* holder = nullptr;
  engine::GameObject* boughtCardHolder = nullptr;
  float randomRange = 0.0f;
  engine::AnimationCurve randomCurve;
  engine::Animator* cardBuyAnim = nullptr;  // triggers "show", "hide"
  engine::GameObject* boughtCardPanel = nullptr;
  engine::GameObject* boughtCardButton = nullptr;
  engine::ParticleSystem* boughtCardPanelLevelUpFx = nullptr;
  engine::Slider* boughtCardPanelSlider = nullptr;
  engine::Text* boughtCardPanelText = nullptr;
  engine::Text* boughtCardLevelText = nullptr;
  engine::Text* levelText = nullptr;
  engine::Text* boughtCardCounterText = nullptr;
  engine::Slider* boughtCardCounterSlider = nullptr;
  float maxBoughtCardPosition = 1.0f;
  std::vector<EquipSlot> equipSlots;
  // Stage from which each slot is open (1 = from the start); missing entries are open.
  std::vector<int> slotUnlockStages;
  engine::Image* equippingCardImage = nullptr;
  engine::GameObject* equippingCardHolder = nullptr;
  engine::Animator* equippingCardAnim = nullptr;
  std::vector<int> adRewards{5};
  engine::Text* rewardedButtonText = nullptr;
  bool isUnlocked = false;

  // Run-time state.
  engine::Event<> OnEquipmentChanged;
  int watchedRewardedCount = 0;
  float boughtCardPosition = 0.0f;
  int boughtCardCounter = 0;
  int boughtCardLevel = 0;
  std::vector<CardBehaviour*> spawnedCards;
  bool boughtCardPanelActive = false;
  Card* equippedCard = nullptr;
  int equippedSlotIndex = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Save();
  void Load();
  void SyncRemote() {}
  void UpdateUI();

  // Packs.
  void BuyCards(int count);
  void Purchase(int id);  // 10 cards for id 0, 35 for any other
  // The rewarded button: a pack of the current reward size, the next one larger.
  void BuyRewarded();
  bool CanBuy(int) const { return isUnlocked; }
  bool IsUnlocked() const { return isUnlocked; }
  void SetUnlocked(bool value) { isUnlocked = value; }
  bool CanSetActiveNotifDot(int) const { return true; }
  void CloseBoughtCardPanel() { boughtCardPanelActive = false; }
  void AddCard(const std::vector<Card*>& pack);
  void UpdateLevel();
  float CardPosition(int countForward) const;
  int GetRandomCardIndex() const;
  // Whether the bought-card level has no step left.
  bool IsBoughtLevelMaxed() const;

  // Equipping.
  void EquipItem(Card* card);
  void UnequipItem(Card* card);
  void EquippedItemSlot(int i);
  void SlotButton(int index);
  void InterruptEquipping();
  bool IsThereSpace() const;
  bool IsRemindable() const;
  void TriggerSlotRemind();

 private:
  engine::Routine RevealRoutine(int count);
  engine::Routine EquipRoutine();
  void StartRevealRoutine(int count);
  // Credits a pack whose reveal was cut short, so bought cards are never lost.
  void FinishPendingReveal();
  // The end of a reveal: at most one bought-card level, then the cards.
  void CreditPack();
  void ApplySlotLocks();
  int NeededBoughtCards() const;
  std::string BoughtCounterText(int counter, const char* format) const;

  engine::Coroutine revealRoutine_, equipRoutine_;
  std::vector<Card*> pendingPack_;
  bool packPending_ = false;
  bool loaded_ = false;
  // Stored units past the end of the database, written back so nothing stored is dropped.
  std::vector<Card::SaveUnit> unitsBeyondDatabase_;
};

}  // namespace game
