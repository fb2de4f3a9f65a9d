/*
 * Shows the soldier and skill cards, works out from the saved totals which can be opened or
 * upgraded, and fills the detail panel. SetCard is the central step: it reloads the save through
 * GetData, then derives each card's progress, texts and ready state. CardClick raises a level,
 * saves it, runs SetCard again and redraws the panel. Panel indexes 0 to 4 are soldiers and 5 to 9
 * are skills, while the card lists and the save use a type flag with an index from 0.
 */
#include "game/menu/CardManager.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuTutorialOnMenu.h"
#include "game/persistence/SaveLoadManager.h"

namespace game {

namespace {
void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
void SetText(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}
// Keeps the child order, since callers use a position in the result as a card index; a null parent
// gives an empty list.
std::vector<engine::GameObject*> Children(engine::Transform* parent) {
  std::vector<engine::GameObject*> out;
  if (parent)
    for (int i = 0; i < parent->childCount(); ++i) out.push_back(&parent->GetChild(i)->gameObject());
  return out;
}
}  // namespace

std::string CardManager::ShortNumber(float v) { return fmt::format("{}", v); }

void CardManager::Start() {
  tutorial_Menu = gameObject().GetComponent<MenuTutorialOnMenu>();
  // Must run before SetCard, which reaches the upgrade buttons through the list filled here.
  GetComponents();
  SetCard();
}

void CardManager::GetComponents() {
  anim = cardPanel ? cardPanel->GetComponent<engine::Animator>() : nullptr;
  bigIcons = Children(iconBigP);
  smallIcons = Children(iconsSmallP);
  upgradeButtons.clear();
  // A child without a button still takes a place in the list, so later positions keep matching
  // their cards.
  for (engine::GameObject* b : Children(upgradeButtonP)) upgradeButtons.push_back(b->GetComponent<engine::Button>());
}

engine::Button* CardManager::UpgradeButton(bool type, int index) const {
  // Skill 2 maps to button 7, after the five soldier buttons.
  const size_t panel = static_cast<size_t>(type ? index : index + 5);
  return panel < upgradeButtons.size() ? upgradeButtons[panel] : nullptr;
}

// Restores CardCount to the full saved total. SetCard then subtracts spent cards from that field
// in place, so without this reload a second pass would subtract them twice.
void CardManager::GetData() {
  for (bool type : {true, false}) {
    std::vector<Card>& cards = type ? soldierCards : skillCards;
    for (size_t i = 0; i < cards.size(); ++i) {
      const int id = static_cast<int>(i);
      Card& c = cards[i];
      c.CardCount = SaveLoadManager::GetCardData(type, id);
      c.UpgradedLevel = SaveLoadManager::GetCardUpgradedLevel(type, id);
      if (c.AlwaysOn) {
        c.Opened = true;
        // A card that is always on starts at level 1 with at least one card, and both values are
        // written to the save so later loads agree.
        if (c.UpgradedLevel <= 0) {
          SaveLoadManager::SetCardUpgradedLevel(type, id, 1);
          c.UpgradedLevel = 1;
          if (c.CardCount <= 0) {
            SaveLoadManager::AddCardData(type, id, 1);
            c.CardCount = 1;
          }
        }
      } else if (c.UpgradedLevel > 0) {
        c.Opened = true;
        Show(c.LockedPanel, false);
        if (c.CardSliderFillImg) c.CardSliderFillImg->sprite = sliderImg[0];
        if (c.CardSlider) c.CardSlider->gameObject().SetActive(true);
      }
    }
  }
}

void CardManager::SetCard() {
  GetData();
  for (bool type : {true, false}) {
    std::vector<Card>& cards = type ? soldierCards : skillCards;
    for (size_t i = 0; i < cards.size(); ++i) {
      const int id = static_cast<int>(i);
      Card& c = cards[i];
      if (c.Opened) {
        // Each level costs 5 cards more than the one before: 5, 10, 15. With 17 cards and
        // UpgradedLevel 2, the first 5 are taken off, leaving 12 of 10 at level 2, so the card
        // becomes upgradable. With UpgradedLevel 3, another 10 go and it shows 2 of 15 at level 3.
        int needed = 5, level = 1, count = c.CardCount;
        if (count >= 5) {
          while (true) {
            // Stops at the level already bought: the remaining cards cover the next one, which
            // waits for a click.
            if (c.UpgradedLevel <= level) {
              CardClickable(type, id);
              break;
            }
            count -= needed;
            needed += 5;
            level += 1;
            c.CardCount = count;
            if (count < needed) break;
          }
        }
        SetText(c.CardLevelText, std::to_string(level));
        SetText(c.CardCountText, std::to_string(c.CardCount) + "/" + std::to_string(needed));
        if (c.CardSlider) c.CardSlider->SetValueWithoutNotify(static_cast<float>(c.CardCount) / static_cast<float>(needed));
      } else {
        // One card is enough to open a locked card; the first price of 5 applies only to upgrades
        // after that.
        if (c.CardCount > 0) CardReadyForOpen(type, id);
        SetText(c.CardLevelText, "0");
        SetText(c.CardCountText, " 0/5");
        if (c.CardSlider) c.CardSlider->SetValueWithoutNotify(0.0f);
      }
      // Skills are the second pass, so by its last card the dot reflects both lists.
      if (!type) CheckUpgradeDot();
    }
  }
}

void CardManager::CardReadyForOpen(bool CardType, int CardIndex) {
  Card& c = CardOf(CardType, CardIndex);
  if (engine::Button* b = UpgradeButton(CardType, CardIndex)) b->setInteractable(true);
  Show(c.Particle, true);
  // The lock image is expected as the second child of the locked panel.
  if (c.LockedPanel)
    if (engine::Transform* lock = c.LockedPanel->transform().GetChild(1))
      if (auto* img = lock->gameObject().GetComponent<engine::Image>()) img->color = LockColor;
  c.ReadyForOpen = true;
}

void CardManager::CardClickable(bool CardType, int CardIndex) { CardEffectSet(CardType, CardIndex, true); }

// Activating marks the card as upgradable; the other way plays the pop and returns it to the plain
// open look. ReadyForOpen is left alone here, because CardClick still has to read it.
void CardManager::CardEffectSet(bool CardType, int CardIndex, bool Activate) {
  Card& c = CardOf(CardType, CardIndex);
  engine::Button* upgrade = UpgradeButton(CardType, CardIndex);
  if (Activate) {
    if (upgrade) upgrade->setInteractable(true);
    Show(c.LevelUpImg, true);
    Show(c.Particle, true);
    if (c.CardSliderFillImg) c.CardSliderFillImg->sprite = sliderImg[1];
    c.ReadyForUpgrade = true;
    return;
  }
  if (c.CardButton)
    if (auto* a = c.CardButton->gameObject().GetComponent<engine::Animator>()) a->SetTrigger("pop");
  if (upgrade) {
    if (engine::Transform* label = upgrade->transform().GetChild(0))
      if (auto* t = label->gameObject().GetComponent<engine::Text>()) t->text = "Upgrade";
    upgrade->setInteractable(false);
  }
  Show(c.LevelUpImg, false);
  Show(c.Particle, false);
  Show(c.LockedPanel, false);
  if (c.CardSliderFillImg) c.CardSliderFillImg->sprite = sliderImg[0];
  if (c.CardSlider) c.CardSlider->gameObject().SetActive(true);
  c.ReadyForUpgrade = false;
}

void CardManager::CheckUpgradeDot() {
  bool any = false;
  for (const auto* cards : {&soldierCards, &skillCards})
    for (const Card& c : *cards) any |= c.ReadyForOpen || c.ReadyForUpgrade;
  Show(NotificationDot, any);
}

void CardManager::CardPanelActivate(int Index) {
  if (Index < 0 || Index >= 10) return;
  const size_t at = static_cast<size_t>(Index);
  Show(cardPanel, true);
  if (at < bigIcons.size()) Show(bigIcons[at], true);
  if (at < smallIcons.size()) Show(smallIcons[at], true);
  engine::Button* upgrade = at < upgradeButtons.size() ? upgradeButtons[at] : nullptr;
  if (upgrade) upgrade->gameObject().SetActive(true);
  // The tutorial is handed the button of the card just opened.
  if (tutorial_Menu) tutorial_Menu->CardClicked(upgrade);
  if (at < names.size()) SetText(cardName, names[at]);
  if (at < explanations.size()) SetText(explanation, explanations[at]);
  const bool soldier = Index < 5;
  const int id = soldier ? Index : Index - 5;
  Show(SpellPanels[0], soldier);
  Show(SpellPanels[1], !soldier);
  const Card& c = CardOf(soldier, id);
  // Progress is copied from the card's own tile, so SetCard must have refreshed the tile first.
  if (levelSlider && c.CardSlider) levelSlider->SetValueWithoutNotify(c.CardSlider->value());
  if (c.CardCountText) SetText(levelSliderText, c.CardCountText->text);
  if (c.CardLevelText) SetText(levelText, c.CardLevelText->text);
  const int L = SaveLoadManager::GetCardUpgradedLevel(soldier, id);
  if (upgrade)
    if (engine::Transform* label = upgrade->transform().GetChild(0))
      if (auto* t = label->gameObject().GetComponent<engine::Text>()) t->text = L == 0 ? "Unlock" : "Upgrade";
  // A level adds 1 damage and 3 health. With base damage 10, base health 50 and L at 2, the panel
  // shows 12 > 13 and 56 > 59. A missing base value counts as 0.
  if (soldier) {
    const int d = static_cast<size_t>(id) < damages.size() ? damages[static_cast<size_t>(id)] : 0;
    const int h = static_cast<size_t>(id) < healths.size() ? healths[static_cast<size_t>(id)] : 0;
    SetText(Damage, std::to_string(d + L) + " > ");
    SetText(DamageUpgrade, std::to_string(d + L + 1));
    SetText(Health, std::to_string(h + 3 * L) + " > ");
    SetText(HealthUpgrade, std::to_string(h + 3 * L + 3));
    if (at < ranges.size()) SetText(Range, std::to_string(static_cast<int>(ranges[at])));
  } else {
    // A level adds 0.25 range: a base of 2 at level 2 shows 2.5 > 2.75.
    const float r = static_cast<size_t>(id) < rangesSkill.size() ? rangesSkill[static_cast<size_t>(id)] : 0.0f;
    SetText(rangeSkillText, ShortNumber(r + 0.25f * static_cast<float>(L)) + " > ");
    SetText(rangeSkillUpgradedText, ShortNumber(r + 0.25f * static_cast<float>(L + 1)));
  }
}

// Raises the level by one whatever the card count, so callers must offer it only for a card that
// is ready; the upgrade button's interactable state carries that.
void CardManager::CardClick(int CardIndex) {
  if (CardIndex < 0 || CardIndex >= 10) return;  // an out-of-range id is ignored
  const bool type = CardIndex < 5;
  const int i = type ? CardIndex : CardIndex - 5;
  CardEffectSet(type, i, false);
  Card& c = CardOf(type, i);
  c.UpgradedLevel += 1;
  // Saved before SetCard, whose reload would otherwise put the old level back.
  SaveLoadManager::SetCardUpgradedLevel(type, i, c.UpgradedLevel);
  engine::Trace::Emit("card_level", {{"card", type ? "soldier" : "skill"}, {"kind", i}, {"level", c.UpgradedLevel}});
  c.Opened = true;
  // Tells a first opening from an upgrade, so it has to be read before the flag is cleared.
  if (c.ReadyForOpen && tutorial_Menu) tutorial_Menu->TutorialComplete();
  c.ReadyForOpen = false;
  SetCard();
  CardPanelActivate(CardIndex);
}

// Without an animator the panel is hidden at once; otherwise only the trigger is set here.
void CardManager::CardPanelClose() {
  if (anim)
    anim->SetTrigger("Close");
  else
    CardPanelClosed();
}

// Hides the icons and buttons of all cards, so it needs no record of which one was open.
void CardManager::CardPanelClosed() {
  Show(cardPanel, false);
  for (auto* v : {&bigIcons, &smallIcons})
    for (engine::GameObject* g : *v) Show(g, false);
  for (engine::Button* b : upgradeButtons)
    if (b) b->gameObject().SetActive(false);
}

}  // namespace game
