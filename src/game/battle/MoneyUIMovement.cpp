/*
 * Moves one UI element in two phases that hand over through isMovingToTarget. Start picks a random
 * point nearby and starts Scatter, which drives the position while the flag is set; once Scatter
 * clears it, Update homes in on targetPosition until arrival, and moneyAdded then closes Update
 * for good. Without a targetPosition neither phase runs.
 */
#include "game/battle/MoneyUIMovement.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

void MoneyUIMovement::Start() {
  rectTransform = &engine::RectTransform::Of(gameObject());
  const Vector2 local = rectTransform->anchoredPosition;
  const float dx = static_cast<float>(engine::Random::Range(-scatterRange, scatterRange));
  const float dy = static_cast<float>(engine::Random::Range(-scatterRange, scatterRange));
  firstTarget = Vector3(local.x + dx, local.y + dy, 0.0f);
  if (targetPosition) StartCoroutine(Scatter());
}

engine::Routine MoneyUIMovement::Scatter() {
  isMovingToTarget = true;
  const Vector2 start = rectTransform->anchoredPosition;
  const float stop = engine::Random::Range(0.8f, 1.0f);
  float t = 0.0f;
  while (true) {
    const Vector3 scale = transform().localScale();
    const float k = std::min(1.0f, 5.0f * t);
    // The blend starts from the current scale, so growth compounds and reaches 2 once t is 0.2,
    // about 0.07 s in.
    transform().setLocalScale(scale + (Vector3(2.0f) - scale) * k);
    rectTransform->anchoredPosition = start + (Vector2(firstTarget) - start) * std::min(1.0f, t);
    t += 3.0f * engine::Time::deltaTime();
    co_await engine::WaitForNextFrame();
    if (t > stop || t >= 1.0f) break;
  }
  co_await engine::WaitForSeconds(engine::Random::Range(0.05f, 0.15f));
  isMovingToTarget = false;
}

void MoneyUIMovement::Update() {
  if (!targetPosition || isMovingToTarget || moneyAdded || !rectTransform) return;
  auto* target = targetPosition->GetComponent<engine::RectTransform>();
  if (!target) return;
  // Screen-space HUD: its world points are screen pixels.
  const Vector2 here = rectTransform->screenRect().center();
  const Vector2 there = target->screenRect().center();
  // Covers a share of the remaining distance, a sixth at 60 frames a second; the cap at 1 keeps a
  // frame longer than 0.1 s from overshooting.
  rectTransform->SetScreenCenter(here + (there - here) * std::min(1.0f, 10.0f * engine::Time::deltaTime()));
  if (std::abs(rectTransform->screenRect().center().x - there.x) > 0.02f) return;
  moneyAdded = true;
  // Shows the saved total rather than adding to the text, so coins may land in any order.
  if (inGameUI && inGameUI->moneyText) inGameUI->moneyText->text = std::to_string(SaveLoadManager::GetMoney());
  if (auto* anim = targetPosition->GetComponent<engine::Animator>()) anim->SetTrigger("pop");
  if (auto* image = gameObject().GetComponent<engine::Image>()) image->setEnabled(false);
  engine::Haptics::SoftImpact();
  gameObject().scene().Destroy(gameObject(), 0.1f);
}

}  // namespace game
