/*
 * Maps one card index onto two lists and shows the matching text on a shared tile.
 */
#include "game/battle/CardInfoData.h"

#include "engine/core/GameObject.h"
#include "game/battle/CardController.h"

namespace game {

void CardInfoData::SetCardInfo(int Index) {
  if (!cardController || Index < 0 || Index > 9) return;
  // Index 3 reads soldier_Cards[3]; index 7 reads skill_Cards[2].
  const std::vector<Card>& cards = Index < 5 ? soldier_Cards : skill_Cards;
  const size_t i = static_cast<size_t>(Index < 5 ? Index : Index - 5);
  if (i >= cards.size()) return;
  cardController->gameObject().SetActive(true);
  // The tile keeps the full index for its icon; the null spawner makes its ClickEvent return at
  // once.
  cardController->SetCard(Index, cards[i].title, cards[i].explanation, cards[i].shortExplanation, nullptr);
}

void CardInfoData::HideCardInfo() {
  if (cardController) cardController->gameObject().SetActive(false);
}

bool CardInfoData::shown() const { return cardController && cardController->gameObject().activeSelf(); }

}  // namespace game
