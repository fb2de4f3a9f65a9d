#pragma once
#include <memory>
#include <string>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// One entry of a scene's sound table. The manager gives it its own source at creation.
struct Sound {
  std::string name;  // exact, case-sensitive key
  std::shared_ptr<const engine::AudioClip> clip;
  float volume = 1.0f;  // the sound's own volume, 0..1, before the master volume
  float pitch = 1.0f;
  bool loop = false;

  engine::AudioSource* source = nullptr;  // on the manager's own object
  // Which fade owns the record; starting one fade clears the other's flag.
  bool isFadingIn = false;
  bool isFadingOut = false;
};

}  // namespace game
