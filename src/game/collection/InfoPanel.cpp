#include "game/collection/InfoPanel.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"

namespace game {

engine::Ref<InfoPanel> InfoPanel::Instance;

InfoPanel* InfoPanel::GetInstance() {
  // A Ref reads empty once its scene is gone, so a new menu scene finds its own panel.
  if (!Instance) {
    engine::Scene* scene = engine::SceneManager::activeScene();
    Instance = scene ? scene->FindObjectOfType<InfoPanel>(true) : nullptr;
  }
  return Instance.get();
}

void InfoPanel::ShowPanel(int i, int from, int to) {
  if (i < 0 || i >= static_cast<int>(infos.size())) return;
  const Info& info = infos[static_cast<size_t>(i)];
  if (labelText) labelText->text = info.label;
  if (descriptionText) descriptionText->text = info.description;
  if (levelFromText) levelFromText->text = fmt::format("Level {}", from);
  if (levelToText) levelToText->text = fmt::format("Level {}", to);
  if (panel) panel->SetActive(true);
}

}  // namespace game
