/*
 * Fills a card tile and passes its click on to the spawner that made it. SetCard stores the index
 * and the spawner, and ClickEvent later uses both to start the reward.
 */
#include "game/battle/CardController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioNames.h"
#include "game/battle/CardSpawner.h"

namespace game {

void CardController::Start() {
  if (!controllerButton) controllerButton = gameObject().GetComponent<engine::Button>();
}

void CardController::SetCard(int index, std::string titleValue, std::string explanationValue,
                             std::string shortExplanationValue, CardSpawner* currentSpawner) {
  cardIndex = index;
  if (title) title->text = std::move(titleValue);
  if (explanation) explanation->text = std::move(explanationValue);
  if (shortExplanation) shortExplanation->text = std::move(shortExplanationValue);
  // A tile can be filled more than once, so the icon of the previous card is switched off first.
  for (engine::GameObject* icon : Icons)
    if (icon) icon->SetActive(false);
  if (index >= 0 && index < static_cast<int>(Icons.size()) && Icons[static_cast<size_t>(index)])
    Icons[static_cast<size_t>(index)]->SetActive(true);
  Spawner = currentSpawner;
}

void CardController::ClickEvent() {
  if (!Spawner) return;  // a detail view has nothing to grant
  // Looked up here as well, in case the click comes before Start has run.
  if (!controllerButton) controllerButton = gameObject().GetComponent<engine::Button>();
  // Disabled before the reward starts, because the reward waits a second and another press would
  // start a second one.
  if (controllerButton) controllerButton->setInteractable(false);
  // The reward routine runs on the tile, so it ends with the tile if the panel closes first.
  StartCoroutine(Spawner->ClickedCard(cardIndex));
  if (auto* anim = gameObject().GetComponent<engine::Animator>()) anim->SetTrigger("pop");
  if (AudioManager* audio = AudioManager::Current()) audio->Play(AudioNames::pickup);
}

}  // namespace game
