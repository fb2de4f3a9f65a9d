#pragma once
#include <string>
#include <vector>

#include "engine/core/Template.h"

namespace engine {
class Scene;
}

namespace content {

// The five skill strikes from data/skills.json, indexed by skill index. Each template's
// root carries a BombBehaviour whose bombIndex is its index; the spawner instantiates one
// and sets its side. The templates hold everything they need and may outlive the scene.
struct SkillTemplates {
  std::vector<engine::Template> skills;
};

SkillTemplates BuildSkillTemplates(engine::Scene& scene, const std::string& dataDir);

}  // namespace content
