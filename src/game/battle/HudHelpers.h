#pragma once
// Small null-tolerant helpers shared by the battle controller's files: HUD references are
// optional in test scenes, so every write checks for them.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game::hud {

inline void SetText(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}
inline void Show(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace game::hud
