#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/collection/Card.h"

namespace game {

// The card database: owns the cards; a card's id is its position. Later positions come up
// more often as the bought-card level rises, so the file lists common cards first.
class CardDB {
 public:
  std::vector<std::unique_ptr<Card>> cards;

  int CardCount() const { return static_cast<int>(cards.size()); }
  // Null when `id` is out of range.
  Card* GetCard(int id) const;
  // Does nothing when `id` is out of range.
  void SetCard(int id, std::unique_ptr<Card> card);

  // Reads the "cards" array of a data file; engine::DataError names the file and field.
  static std::shared_ptr<CardDB> Load(const std::string& file);
};

}  // namespace game
