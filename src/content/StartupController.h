#pragma once
#include "engine/core/Component.h"

namespace content {

// The start-up scene's only job: the once-per-run service hooks, then on to the menu.
class StartupController : public engine::Component {
 public:
  void Start() override;
};

}  // namespace content
