/*
 * A card's level picks its entry in the stat arrays, and its duplicate count is spent on upgrades
 * against the thresholds of CardsHandler.
 */
#include "game/collection/Card.h"

#include <algorithm>

#include "game/collection/CardsHandler.h"

namespace game {

Card::Card(const Card& source, std::vector<float> damage, std::vector<float> defence, std::vector<float> effect,
           float duration, float delay)
    : Card(source) {
  // The copy shares the source's arrays, so new ones are allocated here and the source keeps its
  // values.
  _damage = std::make_shared<const std::vector<float>>(std::move(damage));
  _defence = std::make_shared<const std::vector<float>>(std::move(defence));
  _effect = std::make_shared<const std::vector<float>>(std::move(effect));
  _duration = duration;
  _delay = delay;
}

float Card::AtLevel(const std::vector<float>& values) const {
  if (values.empty()) return 0.0f;
  const int last = static_cast<int>(values.size()) - 1;
  // With three values, level 5 clamps to index 2.
  return values[static_cast<size_t>(std::clamp(_level, 0, last))];
}

bool Card::IsReadyToUpgrade() const { return _cardCount >= CardsHandler::GetNeededCard(*this); }

void Card::Load(std::optional<SaveUnit> unit) {
  _level = unit ? unit->level : 0;
  _cardCount = unit ? unit->count : 0;
}

void Card::LevelUp() {
  if (CardsHandler::IsCardMaxedOut(*this)) return;
  const int needed = CardsHandler::GetNeededCard(*this);
  if (_cardCount < needed) return;
  // The surplus carries over: a common card at level 0 with 5 cards spends 2 and keeps 3.
  _cardCount -= needed;
  ++_level;
}

std::unique_ptr<Card> Card::Clone() const {
  auto copy = std::make_unique<Card>(*this);
  copy->IsEquipped = false;
  return copy;
}

}  // namespace game
