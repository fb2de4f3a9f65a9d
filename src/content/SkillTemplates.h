#pragma once
#include <string>
#include <vector>

#include "engine/core/Template.h"

namespace engine {
class Scene;
}

namespace content {

// The five skill strikes from data/skills.json, indexed by skill index. Each template's
// root carries a BombBehaviour whose bombIndex is its index and a kinematic body that the
// explosions' trigger volumes join; its first child is the drop-area marker. The spawner
// instantiates one and sets its side. The templates hold what they need and may outlive
// the scene. engine::DataError names the file and field of a bad entry.
struct SkillTemplates {
  std::vector<engine::Template> skills;
  std::vector<std::string> names;  // the skills' display names, by index
};

SkillTemplates BuildSkillTemplates(engine::Scene& scene, const std::string& dataDir);
// The same without a scene: the templates need none until they are instantiated.
SkillTemplates LoadSkillTemplates(const std::string& dataDir);

}  // namespace content
