#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Math.h"

namespace game {

// Indexes the per-rarity backgrounds and frames, so those arrays have five entries.
enum class Rarity : int { Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4 };
inline constexpr int kRarityCount = 5;

// Bit flags: a card's stat type is the set of stats its detail panel shows.
enum class CardStatType : int {
  damage = 1,
  defence = 2,
  duration = 4,
  speed = 8,
  effect = 16,
  skillDamage = 32,
};
constexpr CardStatType operator|(CardStatType a, CardStatType b) {
  return static_cast<CardStatType>(static_cast<int>(a) | static_cast<int>(b));
}
// Whether `set` holds every flag of `flags`.
constexpr bool HasAll(CardStatType set, CardStatType flags) {
  return (static_cast<int>(flags) & ~static_cast<int>(set)) == 0;
}

// A card's picture: a sprite and the tint it is drawn with.
struct CardIcon {
  std::string sprite;
  engine::Vector4 tint{1.0f};
};

// One skill card: design values from the card database plus the player's progress
// (level and duplicates toward the next level). Views hold pointers to the database's
// card, so a change made through one is seen by all.
class Card {
 public:
  // The saved form of one card's progress: {"id":3,"count":7,"level":1}.
  struct SaveUnit {
    int id = 0;
    int count = 0;
    int level = 0;

    SaveUnit() = default;
    SaveUnit(int id_, int count_, int level_) : id(id_), count(count_), level(level_) {}
    void Deconstruct(int& outCount, int& outLevel) const {
      outCount = count;
      outLevel = level;
    }
    bool operator==(const SaveUnit&) const = default;

    friend void to_json(nlohmann::ordered_json& j, const SaveUnit& u) {
      j = nlohmann::ordered_json{{"id", u.id}, {"count", u.count}, {"level", u.level}};
    }
    friend void from_json(const nlohmann::ordered_json& j, SaveUnit& u) {
      j.at("id").get_to(u.id);
      j.at("count").get_to(u.count);
      j.at("level").get_to(u.level);
    }
  };

  using Values = std::shared_ptr<const std::vector<float>>;

  // Design data.
  int _id = 0;
  game::Rarity _rarity = game::Rarity::Common;
  CardStatType _statType = CardStatType::effect;
  std::string _name;
  std::string _description;
  Values _damage = std::make_shared<const std::vector<float>>();
  Values _defence = std::make_shared<const std::vector<float>>();
  Values _effect = std::make_shared<const std::vector<float>>();
  float _duration = 0.0f;
  float _delay = 0.0f;
  std::shared_ptr<const CardIcon> _icon = std::make_shared<const CardIcon>();
  // Progress, 0-based level shown as level + 1.
  int _level = 0;
  int _cardCount = 0;
  bool IsEquipped = false;

  Card() = default;
  // A card like `source` with other stat values; progress comes from the source.
  Card(const Card& source, std::vector<float> damage, std::vector<float> defence, std::vector<float> effect,
       float duration, float delay);
  Card(const Card&) = default;
  Card& operator=(const Card&) = default;

  int ID() const { return _id; }
  game::Rarity Rarity() const { return _rarity; }
  CardStatType StatType() const { return _statType; }
  const std::string& Name() const { return _name; }
  const std::string& Description() const { return _description; }
  float Duration() const { return _duration; }
  float Delay() const { return _delay; }
  const CardIcon& Icon() const { return *_icon; }
  int Level() const { return _level; }
  int CardCount() const { return _cardCount; }
  // Per-level values: the entry at the level, the last one beyond the end, 0 when empty.
  float Damage() const { return AtLevel(*_damage); }
  float Defence() const { return AtLevel(*_defence); }
  float Effect() const { return AtLevel(*_effect); }

  // Not owned: no level and no cards.
  bool IsLocked() const { return _level == 0 && _cardCount == 0; }
  bool IsReadyToUpgrade() const;

  SaveUnit GetSaveUnit() const { return {_id, _cardCount, _level}; }
  // Takes level and count from the unit (the caller chose the card); none resets both.
  void Load(std::optional<SaveUnit> unit);
  void AddCard(int amount) { _cardCount += amount; }
  // Spends the cards the next level needs, at most one level per call.
  void LevelUp();
  // Every field but IsEquipped; the stat arrays and icon are shared with this card.
  std::unique_ptr<Card> Clone() const;

  // Cards are the same card when their ids are.
  bool operator==(const Card& other) const { return _id == other._id; }
  // The same for cards that may be absent: two absent ones are equal.
  static bool Same(const Card* a, const Card* b) { return (!a || !b) ? a == b : *a == *b; }

 private:
  float AtLevel(const std::vector<float>& values) const;
};

}  // namespace game
