#pragma once
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class Component;
class GameObject;
class Scene;
}  // namespace engine

namespace platform {

struct SceneDrawStats;

// The developer panel (F1): the scene hierarchy, the selected object's transform
// (editable), its components with their key fields, the time scale, frame times and
// the content directory in use.
// Draws with Dear ImGui inside the current ImGui frame.
class DevPanel {
 public:
  void Draw(engine::Scene& scene, double frameMilliseconds, const SceneDrawStats& stats);
  bool open = false;
  std::string contentDirectory;  // where the game's content was read from, and why there

 private:
  void Tree(engine::GameObject& go);
  void Details(engine::GameObject& go);
  static void ComponentFields(engine::Component& c);

  engine::Ref<engine::GameObject> selected_;
};

}  // namespace platform
