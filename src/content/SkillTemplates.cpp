#include "content/SkillTemplates.h"

namespace content {

SkillTemplates BuildSkillTemplates(engine::Scene&, const std::string&) { return {}; }

}  // namespace content
