#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// The panel that announces a new bought-card level; a button of the screen closes it.
class InfoPanel : public engine::Component {
 public:
  struct Info {
    std::string label;
    std::string description;
  };

  static engine::Ref<InfoPanel> Instance;
  std::vector<Info> infos;
  engine::GameObject* panel = nullptr;
  engine::Text* labelText = nullptr;
  engine::Text* descriptionText = nullptr;
  engine::Text* levelFromText = nullptr;
  engine::Text* levelToText = nullptr;

  // The scene's info panel (inactive ones included), found once and kept.
  static InfoPanel* GetInstance();
  // Shows entry i with "Level {from}" and "Level {to}"; an entry that is not there is ignored.
  void ShowPanel(int i, int from, int to);
};

}  // namespace game
