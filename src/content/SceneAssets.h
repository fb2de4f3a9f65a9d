#pragma once
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"

namespace content {

// Keeps what a scene's components point at for as long as the scene lives: the templates
// they instantiate and the materials made for this scene alone (a battlefield's own look).
class SceneAssets : public engine::Component {
 public:
  engine::Template& Add(engine::Template t) { return templates_.emplace_back(std::move(t)); }
  const engine::Material& AddMaterial(engine::Material m) { return materials_.emplace_back(std::move(m)); }

 private:
  std::deque<engine::Template> templates_;  // deques keep addresses stable
  std::deque<engine::Material> materials_;
};

}  // namespace content
