/*
 * Plays the collection screen as a player would, with taps at screen positions, and checks that
 * the layout leaves what must be pressed within reach. TapOn aims at the centre of an element and
 * the event system decides what is hit, so a covered button does not respond, whereas calling
 * Press goes straight to the button. Named finds buttons by object name, so the names the screen
 * builder gives them are part of what these tests rely on.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/collection/CollectionFixture.h"

namespace {

using engine::InputTime;

class CollectionScreenTest : public testing_support::CollectionFixture {
 protected:
  // Build does not create an event system, and without one the scripted taps would reach no
  // button.
  void SetUp() override {
    CollectionFixture::SetUp();
    scene().CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();
  }
  // The tap is scheduled for the next frame, since the current one has already run, and three
  // steps leave time for the press, the release and the reaction to them.
  void TapOn(engine::GameObject& element) {
    const engine::Vector2 at = engine::RectTransform::Of(element).screenRect().center();
    inputScript().Tap(InputTime::Frame(engine::Time::frameCount() + 1), at);
    Step(3);
  }
  engine::GameObject& Screen() { return root_->transform().GetChild(0)->gameObject(); }
  // Searches inactive objects too, so a button on a hidden screen can be found. It throws on an
  // unknown name, which fails the test at once with that name.
  engine::GameObject& Named(const std::string& name) {
    for (engine::Button* b : root_->GetComponentsInChildren<engine::Button>(true))
      if (b->gameObject().name() == name) return b->gameObject();
    throw std::runtime_error("no button " + name);
  }
  // Adds up the counts the cards hold now; cards spent on levelling up would not be included.
  int Owned() {
    int owned = 0;
    for (int id = 0; id < h().cards->CardCount(); ++id) owned += card(id).CardCount();
    return owned;
  }
};

TEST_F(CollectionScreenTest, APlayerBuysAPackEquipsACardAndLeavesByTapsAlone) {
  // The screen is left closed so that the first tap has to open it.
  Build(false);
  EXPECT_FALSE(Screen().activeSelf());
  TapOn(opener_->gameObject());
  ASSERT_TRUE(Screen().activeSelf());

  TapOn(Named("Offer0"));
  EXPECT_TRUE(h().boughtCardPanel->activeSelf());
  Run(1.0);
  TapOn(Named("Collect"));
  Run(0.5);
  EXPECT_FALSE(h().boughtCardPanel->activeSelf());
  EXPECT_EQ(Owned(), 10);

  // The pack's cards are drawn at random, so the test takes the lowest id that came out owned.
  int owned = 0;
  while (card(owned).IsLocked()) ++owned;
  TapOn(*tile(owned).hideObjectsWhenItsBought.back());  // the tile's press area
  ASSERT_TRUE(panel().IsActive);
  EXPECT_EQ(panel()._card, &card(owned));
  TapOn(panel().equipButton->gameObject());
  // The panel plays its hide animation before it is switched off, and the slot can be tapped once
  // it no longer lies on top.
  Run(0.2);
  EXPECT_FALSE(panel().gameObject().activeSelf());
  EXPECT_TRUE(game::CardsHandler::IsEquipping);
  TapOn(Named("Slot1"));
  EXPECT_EQ(h().equipSlots[1].CardID(), owned);
  EXPECT_TRUE(tile(owned).equippedCover->activeSelf());

  TapOn(Named("Back"));
  EXPECT_FALSE(Screen().activeSelf());
  EXPECT_EQ(Stored("equippedSkills"), "{\"list\":[-1," + std::to_string(owned) + ",-1,-1]}");
}

TEST_F(CollectionScreenTest, BackingOutMidEquipCancelsItAndARevealGoesOnBehindAHiddenScreen) {
  Build();
  tile(3).AddCard(1);
  h().EquipItem(&card(3));
  Step();
  TapOn(Named("Back"));
  EXPECT_FALSE(Screen().activeSelf());
  EXPECT_FALSE(game::CardsHandler::IsEquipping);
  TapOn(opener_->gameObject());
  EXPECT_TRUE(h().holder->activeInHierarchy());
  EXPECT_FALSE(h().equippingCardHolder->activeSelf());
  EXPECT_TRUE(h().equipSlots[0].IsEmpty());

  // The reveal covers the back button; the menu may still hide the screen (another tab).
  h().BuyCards(5);
  Step();
  engine::RectTransform& back = engine::RectTransform::Of(Named("Back"));
  // The first hit is the frontmost object, so this shows that the reveal lies over the back
  // button.
  EXPECT_NE(engine::SceneManager::activeScene()->FindObjectOfType<engine::EventSystem>()->RaycastAll(
                back.screenRect().center())[0].gameObject, &Named("Back"));
  // Pressed directly because a tap here would land on the reveal.
  Named("Back").GetComponent<engine::Button>()->Press();
  Run(1.0);
  h().CloseBoughtCardPanel();
  Run(0.5);
  // One card added by hand plus the pack of five, credited although the screen was hidden while
  // they came out.
  EXPECT_EQ(Owned(), 6);
}

TEST_F(CollectionScreenTest, EverythingToPressFitsAPortraitScreenAndABigPackFitsItsPanel) {
  Build();
  h().BuyCards(35);
  // 35 cards need about 0.2 + 35 * 0.05 = 1.95 s, so the whole pack is out before anything is
  // measured.
  Run(2.5);
  const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height())};
  // The half pixel of slack absorbs rounding in the scaled layout.
  auto inside = [&screen](engine::GameObject& go) {
    const engine::Rect r = engine::RectTransform::Of(go).screenRect();
    return r.xMin() >= screen.xMin() - 0.5f && r.xMax() <= screen.xMax() + 0.5f && r.yMin() >= screen.yMin() - 0.5f &&
           r.yMax() <= screen.yMax() + 0.5f;
  };
  for (engine::Button* b : Screen().GetComponentsInChildren<engine::Button>())
    EXPECT_TRUE(inside(b->gameObject())) << b->gameObject().name();
  ASSERT_EQ(h().boughtCardHolder->transform().childCount(), 35);
  const engine::Rect box = engine::RectTransform::Of(h().boughtCardPanel->transform().GetChild(0)->gameObject()).screenRect();
  const engine::Rect collect = engine::RectTransform::Of(Named("Collect")).screenRect();
  for (int i = 0; i < 35; ++i) {
    const engine::Rect r = engine::RectTransform::Of(h().boughtCardHolder->transform().GetChild(i)->gameObject()).screenRect();
    // The upward axis is y, so a tile must have its lower edge above the top of the Collect button
    // as well as lie inside the box.
    EXPECT_TRUE(r.xMin() >= box.xMin() && r.xMax() <= box.xMax() && r.yMax() <= box.yMax() && r.yMin() > collect.yMax())
        << "tile " << i;
  }
}

}  // namespace
