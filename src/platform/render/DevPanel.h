#pragma once
#include "engine/core/Ref.h"

namespace engine {
class Component;
class GameObject;
class Scene;
}  // namespace engine

namespace platform {

struct SceneDrawStats;

// The developer panel (F1): the scene hierarchy, the selected object's transform
// (editable), its components with their key fields, the time scale and frame times.
// Draws with Dear ImGui inside the current ImGui frame.
class DevPanel {
 public:
  void Draw(engine::Scene& scene, double frameMilliseconds, const SceneDrawStats& stats);
  bool open = false;

 private:
  void Tree(engine::GameObject& go);
  void Details(engine::GameObject& go);
  static void ComponentFields(engine::Component& c);

  engine::Ref<engine::GameObject> selected_;
};

}  // namespace platform
