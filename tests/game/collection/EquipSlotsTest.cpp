/*
 * Checks how cards get into, out of and between the equip slots. EquipItem starts a wait with the
 * slots shaking, and EquippedItemSlot then ends it by putting the card into the tapped slot; with
 * no equip waiting, the same call opens the card the slot holds. The wait is a static flag,
 * CardsHandler::IsEquipping, so it is shared by all handlers and must be cleared when a scene
 * goes. Changes to the slots are saved as a list of card ids.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/collection/CollectionFixture.h"
#include "game/persistence/SaveLoadManager.h"

namespace {

using game::CardsHandler;

class EquipSlotsTest : public testing_support::CollectionFixture {
 protected:
  // Owns the cards and starts equipping the first, as the detail panel's button does.
  void OwnAndEquip(int id, int slot) {
    // A card that is already owned gets no extra copy, so the same card can be moved from slot to
    // slot.
    if (card(id).IsLocked()) tile(id).AddCard(1);
    h().EquipItem(&card(id));
    Step();
    h().EquippedItemSlot(slot);
    Step();
  }
  std::string SlotState(int i) { return h().equipSlots[static_cast<size_t>(i)].anim->currentStateName(); }
};

TEST_F(EquipSlotsTest, AnEquipWaitsForASlotTapWithTheSlotsShakingAndThePanelShut) {
  Build();
  tile(3).AddCard(1);
  h().EquipItem(&card(3));
  Step(2);
  EXPECT_TRUE(CardsHandler::IsEquipping);
  EXPECT_FALSE(h().holder->activeSelf());
  EXPECT_TRUE(h().equippingCardHolder->activeSelf());
  EXPECT_EQ(h().equippingCardImage->sprite, card(3).Icon().sprite);
  EXPECT_EQ(SlotState(0), "shake");
  EXPECT_TRUE(h().equipSlots[0].isShaking);
  // The panel refuses to open while an equip waits for its slot.
  panel().ShowPanel(&card(5), &h());
  EXPECT_FALSE(panel().IsActive);

  h().EquippedItemSlot(0);
  Step();
  EXPECT_FALSE(CardsHandler::IsEquipping);
  EXPECT_EQ(h().equipSlots[0].CardID(), 3);
  EXPECT_TRUE(card(3).IsEquipped);
  EXPECT_EQ(SlotState(0), "idle");
  EXPECT_TRUE(h().holder->activeSelf());
  EXPECT_FALSE(h().equippingCardHolder->activeSelf());
  // The icon's alpha marks a filled slot: 1 with a card, 0 when empty.
  EXPECT_FLOAT_EQ(h().equipSlots[0].icon->color.w, 1.0f);
  EXPECT_TRUE(h().equipSlots[0].bgs[static_cast<size_t>(card(3).Rarity())]->activeSelf());
  EXPECT_EQ(h().equipSlots[0].levelText->text, "Level 1");
  EXPECT_EQ(Stored("equippedSkills"), R"({"list":[3,-1,-1,-1]})");
}

TEST_F(EquipSlotsTest, SlotsSwapOutTheirCardAndACardNeverSitsInTwoSlots) {
  Build();
  OwnAndEquip(2, 0);
  OwnAndEquip(6, 0);  // into an occupied slot
  EXPECT_FALSE(card(2).IsEquipped);
  EXPECT_TRUE(card(6).IsEquipped);
  // Card 6 is still in slot 0 here, so placing it in slot 1 has to empty slot 0 as well, or the
  // stored list would name it twice.
  OwnAndEquip(6, 1);  // moved: the old slot empties
  EXPECT_TRUE(h().equipSlots[0].IsEmpty());
  EXPECT_FLOAT_EQ(h().equipSlots[0].icon->color.w, 0.0f);
  EXPECT_EQ(Stored("equippedSkills"), R"({"list":[-1,6,-1,-1]})");
}

TEST_F(EquipSlotsTest, InterruptingOrLeavingAnEquipChangesNothingAndNeverSticks) {
  Build();
  OwnAndEquip(1, 0);
  tile(4).AddCard(1);
  h().EquipItem(&card(4));
  Step();
  h().InterruptEquipping();
  Step();
  EXPECT_EQ(h().equipSlots[0].CardID(), 1);
  EXPECT_FALSE(card(4).IsEquipped);
  EXPECT_TRUE(h().holder->activeSelf());

  h().EquipItem(&card(4));
  Step();
  engine::SceneManager::LoadImmediately(0);  // the menu is left while the slots shake
  // A static flag outlives the scene. Left set, it would keep the panel shut in the scene built
  // next.
  EXPECT_FALSE(CardsHandler::IsEquipping);
  Build();
  panel().ShowPanel(&card(4), &h());
  EXPECT_TRUE(panel().IsActive);
}

TEST_F(EquipSlotsTest, LockedSlotsNameTheirStageAndIgnoreTapsShakesAndEquips) {
  // An unlock stage of 0 means open, and the text shows the stage plus one: 4 reads Stage-5. The
  // text is set for an open slot too.
  struct Case {
    int unlockStage;
    bool locked;
    const char* text;
  } cases[] = {{0, false, "Unlocks at Stage-1"}, {4, true, "Unlocks at Stage-5"}, {1, true, "Unlocks at Stage-2"}};
  Build();
  for (const Case& c : cases) {
    game::EquipSlot& slot = h().equipSlots[0];
    slot.SetLocked(c.unlockStage);
    EXPECT_EQ(slot.IsLocked(), c.locked);
    EXPECT_EQ(slot.lockCover->activeSelf(), c.locked);
    EXPECT_EQ(slot.lockedText->text, c.text);
  }
  // The last case leaves slot 0 locked, and the rest of the test depends on that.
  tile(2).AddCard(1);
  h().EquipItem(&card(2));
  Step();
  EXPECT_FALSE(h().equipSlots[0].isShaking);
  h().EquippedItemSlot(0);  // locked: the equip keeps waiting
  Step();
  EXPECT_TRUE(CardsHandler::IsEquipping);
  // Equipping straight into the slot, past the handler's own check, must be refused as well.
  h().equipSlots[0].EquipCard(&card(2), &h(), false, false);
  EXPECT_TRUE(h().equipSlots[0].IsEmpty());
  h().EquippedItemSlot(1);
  Step();
  EXPECT_EQ(h().equipSlots[1].CardID(), 2);
}

TEST_F(EquipSlotsTest, SlotsOpenWithTheStageReachedAndWithNoOpenSlotNothingWaits) {
  struct Case {
    int stage;
    std::vector<bool> locked;
  } cases[] = {{1, {false, false, true, true}}, {4, {false, false, false, true}}, {12, {false, false, false, false}}};
  for (const Case& c : cases) {
    engine::SceneManager::LoadImmediately(0);
    // The level is raised one at a time from where it stands and carries over between cases, so
    // the stages must be listed in rising order.
    for (int s = game::SaveLoadManager::GetFakeLevel(); s < c.stage; ++s) game::SaveLoadManager::IncreaseFakeLevel();
    Build();
    std::vector<bool> locked;
    for (const game::EquipSlot& s : h().equipSlots) locked.push_back(s.IsLocked());
    EXPECT_EQ(locked, c.locked) << "stage " << c.stage;
    EXPECT_EQ(h().equipSlots[3].lockedText->text, c.locked[3] ? "Unlocks at Stage-10" : "Unlocks at Stage-1");
  }
  // With no slot open, a waiting equip could not be finished by a tap, so EquipItem must not start
  // one or hide the holder.
  for (game::EquipSlot& s : h().equipSlots) s.SetLocked(3);
  EXPECT_FALSE(h().IsThereSpace());
  tile(0).AddCard(1);
  h().EquipItem(&card(0));
  EXPECT_FALSE(CardsHandler::IsEquipping);
  EXPECT_TRUE(h().holder->activeSelf());
}

TEST_F(EquipSlotsTest, TheReminderGoesToTheFirstEmptySlotWhenAnOwnedCardIsLeftOut) {
  Build();
  EXPECT_FALSE(h().IsRemindable());
  OwnAndEquip(2, 0);
  EXPECT_FALSE(h().IsRemindable());  // the only owned card is in
  tile(7).AddCard(1);
  EXPECT_TRUE(h().IsRemindable());
  // Opening the screen starts the reminder. Slot 0 is filled, so slot 1 is the first empty one.
  opener_->Press();  // the screen opens again
  Step();
  EXPECT_EQ(SlotState(1), "reminder");
  EXPECT_EQ(SlotState(0), "idle");
}

TEST_F(EquipSlotsTest, ATapOnAFilledSlotOpensItsCardAndAnEmptyOneOpensNothing) {
  Build();
  OwnAndEquip(5, 1);
  // No equip is waiting now, so these calls look at the slots instead of filling them.
  h().EquippedItemSlot(0);
  EXPECT_FALSE(panel().IsActive);
  h().EquippedItemSlot(1);
  EXPECT_TRUE(panel().IsActive);
  EXPECT_EQ(panel()._card, &card(5));
  EXPECT_TRUE(panel().unequipButton->activeSelf());
  panel().Unequip();
  EXPECT_TRUE(h().equipSlots[1].IsEmpty());
  EXPECT_EQ(Stored("equippedSkills"), R"({"list":[-1,-1,-1,-1]})");
}

}  // namespace
