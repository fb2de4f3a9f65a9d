#pragma once
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class Canvas;
class Scene;

// The scene's enabled canvases on active objects, in no particular order. The pointer's hit
// tests and the HUD's drawing start from these instead of walking every object of a battle.
class CanvasRegistry : public SceneSystem {
 public:
  explicit CanvasRegistry(Scene&) {}

  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }

 private:
  std::vector<Canvas*> canvases_;
};

}  // namespace engine
