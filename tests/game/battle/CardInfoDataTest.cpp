/*
 * Opens the card detail view by tapping "Info" buttons and compares it with the card data loaded
 * from army_cards.json. SetUp brings a battle to the running state and keeps pointers to its UI
 * and detail view. Each test then taps an info button, checks the view through ExpectShows and
 * taps the view to hide it. Cards share one numbering: soldiers are 0 to 4, skills 5 to 9, and the
 * money card comes after them without a detail.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "content/ArmyCards.h"
#include "content/GameScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/battle/CardController.h"
#include "game/battle/CardInfoData.h"
#include "game/battle/CardSpawner.h"
#include "support/BattleFixture.h"

namespace {

using game::CardController;
using game::CardInfoData;
using game::InGameUI;
using game::SaveLoadManager;

// The detail view as a player reaches it: the "i" on a purchase button or on a level-up card.
class CardInfoDataTest : public testing_support::BattleFixture {
 protected:
  // The unlocks are stored before the battle loads. The fight has to be under way before the tests
  // tap, so the loop steps until levelStarted is set or the scene clock reaches ten seconds.
  void SetUp() override {
    BattleFixture::SetUp();
    SaveLoadManager::SetCardUpgradedLevel(true, 0, 1);
    SaveLoadManager::SetCardUpgradedLevel(false, 0, 1);
    ui_ = &LoadBattle();
    ui_->StartLevel();
    while (!ui_->levelStarted && ui_->currentTime < 10.0f) Step();
    info_ = scene().FindObjectOfType<CardInfoData>();
    ASSERT_NE(info_, nullptr);
    cards_ = content::LoadArmyCards(content::DefaultContentDir() + "/army_cards.json");
  }
  // The tap is queued for the next frame at the element's present centre, so the element has to be
  // laid out and uncovered by then. The three steps let the tap arrive and take effect.
  void TapOn(engine::GameObject& element) {
    const engine::Vector2 at = engine::RectTransform::Of(element).screenRect().center();
    inputScript().Tap(engine::InputTime::Frame(engine::Time::frameCount() + 1), at);
    Step(3);
  }
  // Searches the holder's buttons for one named "Info". The throw doubles as the check that the
  // money card has no such button.
  static engine::GameObject& InfoOf(engine::GameObject& holder) {
    for (engine::Button* b : holder.GetComponentsInChildren<engine::Button>())
      if (b->gameObject().name() == "Info") return b->gameObject();
    throw std::runtime_error("no info button on " + holder.name());
  }
  engine::GameObject& View() { return info_->cardController->gameObject(); }
  // Maps the shared card number to its list: 3 is soldiers[3], and 7 is skills[2] because 7 - 5 =
  // 2. The index has to lie between 0 and 9.
  const content::ArmyCard& Card(int index) const {
    return index < 5 ? cards_.soldiers[static_cast<size_t>(index)]
                     : cards_.skills[static_cast<size_t>(index - 5)];
  }
  // The trace adds the card number to a failure, as callers run this in loops. A failed ASSERT
  // leaves this function but not the calling test.
  void ExpectShows(int index) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(View().activeInHierarchy());
    const CardController& c = *info_->cardController;
    EXPECT_EQ(c.cardIndex, index);
    EXPECT_EQ(c.title->text, Card(index).name);
    EXPECT_EQ(c.explanation->text, Card(index).detail);
    EXPECT_EQ(c.shortExplanation->text, Card(index).gives);
    // Every picture is checked, so one left on from the card shown before is caught as well.
    for (size_t i = 0; i < c.Icons.size(); ++i)
      EXPECT_EQ(c.Icons[i]->activeSelf(), static_cast<int>(i) == index) << i;
  }

  // Both pointers refer to objects of the loaded scene, which owns them. They are set anew in
  // SetUp for each test.
  InGameUI* ui_ = nullptr;
  CardInfoData* info_ = nullptr;
  content::ArmyCards cards_;
};

TEST_F(CardInfoDataTest, EveryPurchaseButtonsInfoShowsItsCardAndATapHidesItWithoutBuying) {
  EXPECT_FALSE(View().activeInHierarchy());
  for (int drawer = 0; drawer < 2; ++drawer) {
    engine::Toggle* toggle = drawer == 0 ? ui_->soldier_CardsUIToggle : ui_->skill_CardsUIToggle;
    TapOn(toggle->gameObject());
    const auto& buttons = drawer == 0 ? ui_->soldierButtons : ui_->skillButtons;
    for (int i = 0; i < 5; ++i) {
      const int money = SaveLoadManager::GetMoney();
      TapOn(InfoOf(buttons[static_cast<size_t>(i)].button->gameObject()));  // locked kinds too
      // The soldier drawer gives cards 0 to 4 and the skill drawer 5 to 9. For example, drawer 1
      // with button 2 expects card 1 * 5 + 2 = 7.
      ExpectShows(drawer * 5 + i);
      TapOn(View());
      EXPECT_FALSE(View().activeInHierarchy());
      EXPECT_LE(SaveLoadManager::GetMoney() - money, 3);  // at most a second's income; nothing bought
    }
    // A second tap flips the toggle back before the loop turns to the other drawer.
    TapOn(toggle->gameObject());
  }
  info_->SetCardInfo(10);  // the money card has no detail
  info_->SetCardInfo(-1);
  EXPECT_FALSE(View().activeInHierarchy());
}

TEST_F(CardInfoDataTest, ALevelUpCardsInfoShowsItsDetailAndLeavesThePickOpen) {
  ui_->LevelUp();
  Step(2);  // the panel lays its cards out
  std::vector<CardController*> tiles = ui_->levelupPanel->GetComponentsInChildren<CardController>();
  ASSERT_EQ(tiles.size(), 3u);
  for (CardController* tile : tiles) {
    const int index = tile->cardIndex;
    // A tile carries a picture for each card, and the one at its own cardIndex is in use. The info
    // button is looked up under that picture.
    engine::GameObject& picture = *tile->Icons[static_cast<size_t>(index)];
    if (index == game::CardSpawner::kMoneyCard) {
      EXPECT_THROW(InfoOf(picture), std::runtime_error);
      continue;
    }
    TapOn(InfoOf(picture));
    ExpectShows(index);
    EXPECT_TRUE(tile->controllerButton->interactable());  // the card itself was not picked
    // The view is hidden again before the next tile is tapped, since a tap goes to a screen
    // position and not to a given object.
    TapOn(View());
  }
  // A picked card closes the panel about a second after the press. Still being open after 1.5
  // seconds shows that none of the info taps counted as a pick.
  Run(1.5);
  EXPECT_TRUE(ui_->levelupPanel->activeSelf());
  TapOn(tiles[0]->gameObject());
  Run(1.2);
  EXPECT_FALSE(ui_->levelupPanel->activeSelf());
}

}  // namespace
