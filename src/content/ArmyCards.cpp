/*
 * Reads the army's card file into ArmyCards and stops at the first field that breaks a rule.
 * ReadCards serves both lists, with a flag for the two fields that only soldiers have. The order
 * of a list in the file is the kind index used elsewhere, so moving an entry changes which kind it
 * describes.
 */
#include "content/ArmyCards.h"

#include "engine/core/JsonField.h"

namespace content {

namespace {

std::vector<ArmyCard> ReadCards(const engine::JsonField& list, bool soldiers) {
  if (list.Size() != 5) list.Fail("expected five cards, one per kind");
  std::vector<ArmyCard> cards;
  for (size_t i = 0; i < list.Size(); ++i) {
    const engine::JsonField c = list.At(i);
    // Damage and health in a skill entry are refused as unknown fields, so a skill card keeps both
    // at 0.
    if (soldiers)
      c.AllowOnly({"name", "explanation", "short", "detail", "gives", "damage", "health", "range", "alwaysOn"});
    else
      c.AllowOnly({"name", "explanation", "short", "detail", "gives", "range", "alwaysOn"});
    ArmyCard card;
    card.name = c["name"].String();
    card.explanation = c["explanation"].String();
    card.shortExplanation = c["short"].String();
    card.detail = c["detail"].String();
    if (card.detail.empty()) c["detail"].Fail("expected the detail view's text");
    card.gives = c["gives"].String();
    if (card.gives.empty()) c["gives"].Fail("expected what the card gives");
    if (soldiers) {
      card.damage = c["damage"].IntegerIn(0, 1000000);
      card.health = c["health"].IntegerIn(0, 1000000);
    }
    card.range = c["range"].NumberIn(0.01f, 1000.0f);
    card.alwaysOn = c["alwaysOn"].Boolean();
    cards.push_back(card);
  }
  // A new player must be able to buy something, and a level-up pick must have a choice.
  if (!cards[0].alwaysOn) list.At(0)["alwaysOn"].Fail("expected the first kind to be unlocked from the start");
  return cards;
}

}  // namespace

ArmyCards LoadArmyCards(const std::string& path) {
  const nlohmann::json doc = engine::JsonField::ReadFile(path);
  const engine::JsonField root(doc, path);
  root.AllowOnly({"soldiers", "skills", "money"});
  // Braces evaluate left to right, so faults in soldiers are reported before those in skills. The
  // money card starts empty and gets only its three texts below.
  ArmyCards cards{ReadCards(root["soldiers"], true), ReadCards(root["skills"], false), {}};
  const engine::JsonField money = root["money"];
  money.AllowOnly({"name", "explanation", "short"});
  cards.money.name = money["name"].String();
  cards.money.explanation = money["explanation"].String();
  cards.money.shortExplanation = money["short"].String();
  return cards;
}

}  // namespace content
