#pragma once

namespace engine {

// The social-network hook: set up once when the game starts. Later calls do nothing.
class SocialNetwork {
 public:
  static void Initialize();
  static bool IsInitialized();
};

}  // namespace engine
