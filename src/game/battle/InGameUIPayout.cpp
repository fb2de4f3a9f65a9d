// The victory payout half of the controller: the prize count-up with its flying coins,
// the completion count-up and the end of the chest.
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/InGameUI.h"
#include "game/battle/MoneyUIMovement.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/tutorial/MenuTutorialOnGameplay.h"

namespace game {

// CardAdd sets tutorialReady when a draw holds a card the player had none of, so the menu tutorial
// starts only after such a chest.
void InGameUI::ChestCloseTrigger() {
  if (cardPanelAnim) cardPanelAnim->SetTrigger("OpenCards");
  if (tutorialReady && menuTutorial) menuTutorial->MenuTrigger();
}

// Counts the prize up on the label, launches the coins halfway and then stores the money. Ending
// the routine early, before the loop is through, would lose the prize, as nothing is saved until
// then.
engine::Routine InGameUI::GeneratePrizeMoney() {
  if (prizeMoneyText) prizeMoneyText->text = "0";
  co_await engine::WaitForSeconds(0.7);
  float t = 0.0f;
  bool coins = false;
  while (t < 1.0f) {
    // With a prize of 40, t = 0.5 shows "+20". The loop stops once t reaches 1, so the full sum is
    // written separately after it.
    if (prizeMoneyText)
      prizeMoneyText->text =
          "+" + std::to_string(static_cast<int>(t * static_cast<float>(levelEndPrizeMoney)));
    // The factor 5 makes the count-up last about a fifth of a second.
    t += 5.0f * engine::Time::deltaTime();
    co_await engine::WaitForNextFrame();
    // Tested after t has grown, so even one long frame that carries t from 0 past 1 still launches
    // the coins, and the flag keeps it to one launch.
    if (!coins && t > 0.5f) {
      coins = true;
      StartCoroutine(CreateMoney());
    }
  }
  // The prize is stored in one piece; the coins only show it arriving.
  SaveLoadManager::AddMoney(levelEndPrizeMoney);
  if (prizeMoneyText) prizeMoneyText->text = "+" + std::to_string(levelEndPrizeMoney);
  co_await engine::WaitForSeconds(0.25);
}

// Makes one coin per unit of the prize, starting at the centre of the prize label's parent. The
// pause comes after indices 0, 5, 10 and so on: with a prize of 12, coin 1 comes alone, then 2 to
// 6, 7 to 11, and 12. A prize of 0 makes none.
engine::Routine InGameUI::CreateMoney() {
  engine::Transform* from = prizeMoneyText ? prizeMoneyText->transform().parent() : nullptr;
  for (int i = 0; i < levelEndPrizeMoney; ++i) {
    if (coinTemplate) {
      engine::GameObject& coin = gameObject().scene().Instantiate(*coinTemplate, &transform());
      if (from)
        engine::RectTransform::Of(coin).SetScreenCenter(
            engine::RectTransform::Of(from->gameObject()).screenRect().center());
      if (auto* anim = coin.GetComponent<engine::Animator>()) anim->setEnabled(false);
      if (auto* move = coin.GetComponent<MoneyUIMovement>()) {
        // The coin's mover gets its owner and target before it is enabled, so it never runs from
        // here without them.
        move->inGameUI = this;
        move->targetPosition = moneyTemplate;
        move->setEnabled(true);
      }
    }
    // Bursts of five, so a large prize does not make every coin in one frame.
    if (i % 5 == 0) co_await engine::WaitForSeconds(engine::Random::Range(0.0f, 0.025f));
  }
}

// Takes a fraction, not a percentage: 0.6 at t = 0.5 shows "%30" and ends at "%60" after about one
// second. A value of 0 or less skips the loop and leaves text and bar as they were.
engine::Routine InGameUI::HandlePercentage(float percentage) {
  co_await engine::WaitForSeconds(0.25);
  float t = 0.0f, shown = 0.0f;
  auto* bar = progressSlider ? progressSlider->GetComponent<engine::Slider>() : nullptr;
  while (shown < percentage) {
    // Capping k at 1 makes the last step equal to the target exactly, which both prevents
    // overshoot and ends the loop.
    const float k = std::min(1.0f, t);
    if (completedPercentageText) {
      completedPercentageText->text =
          "%" + std::to_string(static_cast<int>(std::nearbyint(100.0f * percentage * k)));
      if (percentage > 99.0f) completedPercentageText->text = "%100";
    }
    shown = percentage * k;
    if (bar) bar->SetValueWithoutNotify(percentage * k);
    t += engine::Time::deltaTime();
    co_await engine::WaitForNextFrame();
  }
}

}  // namespace game
