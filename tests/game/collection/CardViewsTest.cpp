/*
 * Checks that the card tiles and the detail panel draw the state of the card behind them: lock,
 * level, progress, readiness and stats. The tests set a card's state with Give or AddCard, have
 * the view redraw, then read its texts, sliders and active flags. Count and level live in the Card
 * that tile and panel share, so enhancing in the panel must show on the tile too. Levels are
 * stored from 0 and shown from 1.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/collection/CollectionFixture.h"

namespace {

using game::Card;
using game::CardPanel;

class CardViewsTest : public testing_support::CollectionFixture {
 protected:
  // The first common card of the shipped database.
  static constexpr int kCommon = 0;
  // SaveUnit takes the count before the level, the reverse of Give's own order. Load changes the
  // card behind the views, so the tests call UpdateUI or open the panel before they read what is
  // drawn.
  void Give(int id, int level, int count) { card(id).Load(Card::SaveUnit(id, count, level)); }
  // Compares the whole type value, so ask for one stat, not several joined with |. The result is
  // null when the panel has no such row, and callers dereference it directly, so the row must
  // exist.
  const CardPanel::Stat* Row(game::CardStatType type) {
    for (const CardPanel::Stat& s : panel().stats)
      if (s.type == type) return &s;
    return nullptr;
  }
};

TEST_F(CardViewsTest, ATileShowsLockProgressAndReadinessFromItsCard) {
  Build();
  game::CardBehaviour& t = tile(kCommon);
  EXPECT_TRUE(t.lockCover->activeSelf());
  EXPECT_FALSE(t.upgradeHolder->activeSelf());
  EXPECT_TRUE(t.rarenesses[0]->activeSelf());
  EXPECT_FALSE(t.rarenesses[1]->activeSelf());
  t.AddCard(1);
  EXPECT_FALSE(t.lockCover->activeSelf());
  EXPECT_TRUE(t.upgradeHolder->activeSelf());
  EXPECT_EQ(t.upgradeText->text, "1/2");

  // The bar is the count over the cards the next level needs, capped at 1. Stored level 1 needs 4,
  // so 3 cards give 0.75 and 5 give a full bar; level 2 needs 10, so 3 cards give 0.3.
  struct Case {
    int level, count;
    float bar;
    bool ready;
  } cases[] = {{1, 3, 0.75f, false}, {1, 5, 1.0f, true}, {2, 3, 0.3f, false}, {14, 8000, 1.0f, true}};
  for (const Case& c : cases) {
    Give(kCommon, c.level, c.count);
    t.UpdateUI();
    EXPECT_FLOAT_EQ(t.upgradeSlider->value(), c.bar) << c.level << "/" << c.count;
    EXPECT_EQ(t.readyToUpgrade->activeSelf(), c.ready);
    EXPECT_EQ(t.normalUpgrade->activeSelf(), !c.ready);
    EXPECT_EQ(t.levelText->text, "Level " + std::to_string(c.level + 1));
  }
}

TEST_F(CardViewsTest, ARevealedTileShowsOnlyItsPictureAndFrame) {
  Build();
  BuyAndCollect(3);
  h().BuyCards(3);
  // Three cards take about 0.2 + 3 * 0.05 = 0.35 s to come out, the timing BuyAndCollect uses, so
  // the first tile is there by now.
  Run(0.5);
  auto* revealed = h().boughtCardHolder->transform().GetChild(0)->gameObject().GetComponent<game::CardBehaviour>();
  ASSERT_NE(revealed, nullptr);
  EXPECT_FALSE(revealed->lockCover->activeSelf());
  EXPECT_FALSE(revealed->equippedCover->activeSelf());
  EXPECT_FALSE(revealed->levelText->gameObject().activeSelf());
  EXPECT_FALSE(revealed->upgradeHolder->activeSelf());
  for (engine::GameObject* go : revealed->hideObjectsWhenItsBought) EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(revealed->icon->gameObject().activeSelf());
  EXPECT_TRUE(revealed->rarenesses[static_cast<size_t>(revealed->_card->Rarity())]->activeSelf());
}

TEST_F(CardViewsTest, TheDetailPanelShowsProgressAndTheButtonsThatApply) {
  Build();
  tile(kCommon).OnClicked();  // not owned
  ASSERT_TRUE(panel().IsActive);
  EXPECT_TRUE(panel().gameObject().activeSelf());
  EXPECT_FALSE(panel().equipButton->interactable());
  EXPECT_FALSE(panel().upgradeHolder->activeSelf());
  EXPECT_FALSE(panel().enhanceButton->interactable());
  EXPECT_EQ(panel().nameText->text, card(kCommon).Name());
  EXPECT_TRUE(panel().iconBGs[0]->activeSelf());

  Give(kCommon, 2, 3);
  panel().UpdateUI();
  EXPECT_TRUE(panel().upgradeHolder->activeSelf());
  EXPECT_FLOAT_EQ(panel().upgradeCardSlider->value(), 0.3f);
  EXPECT_EQ(panel().upgradeCardCountText->text, "3/10");
  EXPECT_TRUE(panel().upgradeNormalHolder->activeSelf());
  EXPECT_FALSE(panel().upgradeFullHolder->activeSelf());
  EXPECT_TRUE(panel().equipButton->interactable());
  EXPECT_EQ(panel().levelText->text, "Level 3");

  card(kCommon).IsEquipped = true;
  panel().UpdateUI();
  EXPECT_FALSE(panel().equipButton->gameObject().activeSelf());
  EXPECT_TRUE(panel().unequipButton->activeSelf());
}

TEST_F(CardViewsTest, EnhancingLevelsTheCardUpRedrawsAndSaves) {
  Build();
  // Level 1 needs 4 cards, so five leave one over: the card ends at level 2 with count 1, and its
  // tile reads 1/10.
  Give(kCommon, 1, 5);
  tile(kCommon).OnClicked();
  EXPECT_TRUE(panel().upgradeFullHolder->activeSelf());
  ASSERT_TRUE(panel().enhanceButton->interactable());
  panel().Enhance();
  EXPECT_EQ(card(kCommon).Level(), 2);
  EXPECT_EQ(card(kCommon).CardCount(), 1);
  EXPECT_TRUE(panel().upgradeFX->isPlaying());
  EXPECT_FALSE(panel().enhanceButton->interactable());
  EXPECT_EQ(tile(kCommon).upgradeText->text, "1/10");
  // rfind with position 0 can match at the start alone, so this is a prefix test that leaves the
  // other cards in the list unchecked.
  EXPECT_EQ(Stored("skillLevels").rfind(R"({"list":[{"id":0,"count":1,"level":2},)", 0), 0u);
}

TEST_F(CardViewsTest, StatRowsShowTheCardsOwnStatsWithOneDecimal) {
  Build();
  // A strike card: damage as a percent and a duration, nothing else.
  Card& strike = card(5);
  ASSERT_EQ(strike.StatType(), game::CardStatType::skillDamage | game::CardStatType::duration);
  // A table of one value replaces the shipped damage, so the expected text does not depend on the
  // content. The card is still at level 0, which reads the first value.
  strike._damage = std::make_shared<const std::vector<float>>(std::vector<float>{12.5f});
  panel().ShowPanel(&strike, &h());
  EXPECT_EQ(Row(game::CardStatType::skillDamage)->valueText->text, "12.5%");
  EXPECT_EQ(Row(game::CardStatType::duration)->valueText->text, "3.0");
  EXPECT_TRUE(Row(game::CardStatType::skillDamage)->row->activeSelf());
  EXPECT_FALSE(Row(game::CardStatType::damage)->row->activeSelf());
  EXPECT_FALSE(Row(game::CardStatType::effect)->row->activeSelf());
  // A card with a special effect shows the row with no number.
  panel().ShowPanel(&card(15), &h());
  EXPECT_TRUE(Row(game::CardStatType::effect)->row->activeSelf());
  EXPECT_EQ(Row(game::CardStatType::effect)->valueText->text, "");

  struct Case {
    float value;
    const char* text;
  } cases[] = {{7.0f, "7.0"}, {12.5f, "12.5"}, {3.14f, "3.1"}, {0.0f, "0.0"}, {218.06f, "218.1"}};
  for (const Case& c : cases) EXPECT_EQ(CardPanel::OneDecimal(c.value), c.text);
}

TEST_F(CardViewsTest, ThePanelStaysShutWithoutACardAndClosesThroughItsHideAnimation) {
  Build();
  panel().ShowPanel(nullptr, &h());
  EXPECT_FALSE(panel().IsActive);
  EXPECT_FALSE(panel().gameObject().activeSelf());

  panel().ShowPanel(&card(1), &h());
  panel().Close();
  EXPECT_FALSE(panel().IsActive);
  Step();
  EXPECT_TRUE(panel().gameObject().activeSelf());  // the hide plays first
  panel().ShowPanel(&card(2), &h());              // reopened before it ended
  // These 18 frames outlast the hide, which ends within 12 frames further down, so a hide left
  // over from the first Close would have shut the reopened panel by now.
  Run(0.3);
  EXPECT_TRUE(panel().gameObject().activeSelf());
  panel().Close();
  Run(0.2);
  EXPECT_FALSE(panel().gameObject().activeSelf());
}

}  // namespace
