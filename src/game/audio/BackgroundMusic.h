#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// Starts the scene's background track when the scene starts. The track plays on through
// pause (sources run on the unscaled clock) and ends with its scene.
class BackgroundMusic : public engine::Behaviour {
 public:
  std::string track;       // a looping record of the scene's sound table
  bool isDefault = false;  // true: one of the two default tracks at random instead

  void Start() override;
};

}  // namespace game
