#pragma once
#include <memory>

#include "content/SoldierTemplates.h"

namespace engine {
class AnimatorController;
class GameObject;
class MaterialLibrary;
}  // namespace engine

namespace content {

// What one side's soldier template is made of, shared by every copy.
struct SoldierModelParts {
  SoldierSettings settings;
  bool player = true;
  std::shared_ptr<const engine::MaterialLibrary> materials;
  std::shared_ptr<const engine::AnimatorController> animator;
  std::shared_ptr<const engine::Template> muzzleFlash, deathSparks, blood;
};

// Fills a fresh template root with the soldier's body, kinds, effects and components.
void BuildSoldierModel(engine::GameObject& root, const SoldierModelParts& parts);

}  // namespace content
