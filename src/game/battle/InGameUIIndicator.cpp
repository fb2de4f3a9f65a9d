// The target indicator: a flag at the screen edge pointing at a target that is out of view.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/HudHelpers.h"
#include "game/battle/InGameUI.h"
#include "game/camera/CameraPanning.h"

namespace game {

using hud::SetText;
using hud::Show;

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

void InGameUI::SetActiveFlag(GameObject* currentFlag) {
  activeFlag = currentFlag;
  Show(flag, true);
}

void InGameUI::UpdateIndicator() {
  if (!activeFlag) {
    Show(flag, false);
    return;
  }
  engine::Camera* cam = engine::Camera::main();
  if (!cam || !flag) return;
  Vector3 p = cam->WorldToScreenPoint(activeFlag->transform().position());
  const float w = static_cast<float>(engine::Screen::width()),
              h = static_cast<float>(engine::Screen::height());
  // The margins are a 1080 x 1920 screen's pixels; on other screens they keep their share of
  // it, or a small window would have no inner rectangle left and always show the indicator.
  const float side = 100.0f * w / 1080.0f, bottom = 900.0f * h / 1920.0f, top = 350.0f * h / 1920.0f;
  const bool needed = p.x <= side || p.y <= bottom || p.x >= w - side || p.y >= h - top;
  Show(flag, needed);
  if (needed) {
    p.x = engine::Mathf::Clamp(p.x, side, w - side);
    p.y = engine::Mathf::Clamp(p.y, bottom, h - top);
    if (CamPan) {
      const Vector3 local = CamPan->transform().InverseTransformPoint(activeFlag->transform().position());
      if (engine::Transform* arrow = flag->transform().GetChild(1))
        arrow->setEulerAngles(Vector3(0.0f, 0.0f, engine::Mathf::Rad2Deg * std::atan2(-local.x, local.z)));
    }
  }
  // The HUD is a screen-space canvas: its points are screen points.
  if (flagrect) flagrect->SetScreenCenter(Vector2(p.x, p.y));
}

}  // namespace game
