/*
 * Builds the card list from a JSON data file and looks cards up by position. Load walks the
 * "cards" array, passes each field through a reader that rejects bad input with Fail, and appends
 * a finished Card. Because an entry's id must equal its position, lookup is plain indexing and
 * needs no map.
 */
#include "game/collection/CardDB.h"

#include <fmt/format.h>

#include "engine/core/JsonField.h"

namespace game {

Card* CardDB::GetCard(int id) const {
  if (id < 0 || id >= CardCount()) return nullptr;
  return cards[static_cast<size_t>(id)].get();
}

void CardDB::SetCard(int id, std::unique_ptr<Card> card) {
  if (id < 0 || id >= CardCount()) return;
  // The card that stood here is destroyed, so pointers taken earlier from GetCard for this id must
  // not be used afterwards.
  cards[static_cast<size_t>(id)] = std::move(card);
}

namespace {

CardStatType ReadStatType(const engine::JsonField& f) {
  static const std::pair<const char*, CardStatType> kNames[] = {
      {"damage", CardStatType::damage},     {"defence", CardStatType::defence}, {"duration", CardStatType::duration},
      {"speed", CardStatType::speed},       {"effect", CardStatType::effect},   {"skillDamage", CardStatType::skillDamage}};
  if (f.Size() == 0) f.Fail("expected at least one stat name");
  // Each name adds its flag: "damage" and "duration" give 1 | 4 = 5. A name listed twice changes
  // nothing.
  int bits = 0;
  for (size_t i = 0; i < f.Size(); ++i) {
    const std::string name = f.At(i).String();
    bool known = false;
    for (const auto& [n, flag] : kNames)
      if (name == n) {
        bits |= static_cast<int>(flag);
        known = true;
      }
    if (!known)
      f.At(i).Fail(fmt::format("\"{}\" is not a stat (damage, defence, duration, speed, effect, skillDamage)", name));
  }
  return static_cast<CardStatType>(bits);
}

Rarity ReadRarity(const engine::JsonField& f) {
  static const char* kNames[] = {"Common", "Uncommon", "Rare", "Epic", "Legendary"};
  const std::string name = f.String();
  // The index of the name becomes the enum value, so kNames must keep the order of Rarity. The
  // comparison is exact: "rare" is refused.
  for (int r = 0; r < kRarityCount; ++r)
    if (name == kNames[r]) return static_cast<Rarity>(r);
  f.Fail(fmt::format("\"{}\" is not a rarity (Common, Uncommon, Rare, Epic, Legendary)", name));
}

Card::Values ReadValues(const engine::JsonField& card, std::string_view key) {
  // A missing key gives an empty array, not a null pointer, because Card dereferences its arrays
  // without a check and reads an empty one as 0.
  if (!card.Has(key)) return std::make_shared<const std::vector<float>>();
  const engine::JsonField list = card[key];
  if (list.Size() > 1000) list.Fail("expected at most 1000 values, one per level");
  std::vector<float> values;
  for (size_t i = 0; i < list.Size(); ++i) values.push_back(list.At(i).NumberIn(-1e6f, 1e6f));
  return std::make_shared<const std::vector<float>>(std::move(values));
}

// An absent key reads as 0; a present one must lie between 0 and 3600.
float NonNegative(const engine::JsonField& card, std::string_view key) {
  if (!card.Has(key)) return 0.0f;
  return card[key].NumberIn(0.0f, 3600.0f);
}

}  // namespace

std::shared_ptr<CardDB> CardDB::Load(const std::string& file) {
  const nlohmann::json doc = engine::JsonField::ReadFile(file);
  engine::JsonField root(doc, file);
  const engine::JsonField list = root["cards"];
  // Every card is a tile of the collection screen.
  if (list.Size() == 0 || list.Size() > 1000) list.Fail("expected 1 to 1000 cards");
  auto db = std::make_shared<CardDB>();
  for (size_t i = 0; i < list.Size(); ++i) {
    const engine::JsonField c = list.At(i);
    c.AllowOnly({"id", "rarity", "stats", "name", "description", "damage", "defence", "effect", "duration", "delay",
                 "icon", "tint"});
    auto card = std::make_unique<Card>();
    card->_id = c["id"].Integer();
    // Other code relies on this match: the collection screen uses a card's id as an index into its
    // tiles, and saved progress is stored by position.
    if (card->_id != static_cast<int>(i)) c["id"].Fail(fmt::format("expected {}, the card's position in the list", i));
    card->_rarity = ReadRarity(c["rarity"]);
    card->_statType = ReadStatType(c["stats"]);
    card->_name = c["name"].String();
    if (card->_name.empty()) c["name"].Fail("expected a name");
    card->_description = c["description"].String();
    card->_damage = ReadValues(c, "damage");
    card->_defence = ReadValues(c, "defence");
    card->_effect = ReadValues(c, "effect");
    card->_duration = NonNegative(c, "duration");
    card->_delay = NonNegative(c, "delay");
    CardIcon icon;
    icon.sprite = c["icon"].String();
    if (c.Has("tint")) icon.tint = c["tint"].Colour();
    card->_icon = std::make_shared<const CardIcon>(std::move(icon));
    // A stat the panel shows needs its values, or it would read 0 at every level.
    if (HasAll(card->_statType, CardStatType::damage) || HasAll(card->_statType, CardStatType::skillDamage))
      if (card->_damage->empty()) c.Fail("shows damage but has no \"damage\" values");
    if (HasAll(card->_statType, CardStatType::defence) && card->_defence->empty())
      c.Fail("shows defence but has no \"defence\" values");
    // The card is appended only after all its checks, so its index in the list is its id.
    db->cards.push_back(std::move(card));
  }
  return db;
}

}  // namespace game
