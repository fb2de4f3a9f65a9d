#pragma once
#include <string>

namespace engine {
class GameObject;
}

namespace content {

// The touch marker that follows the pointer on a screen-space canvas, drawn over the rest.
engine::GameObject& BuildHand(engine::GameObject& canvas, const std::string& contentDir);

}  // namespace content
