#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/audio/Sound.h"

namespace game {

// Plays the scene's sounds by name. Every record of the table gets its own source on this
// object when the manager is created; callers only ever say a name. A name that is not in
// the table is ignored, and of two records with one name only the first is used.
class AudioManager : public engine::Behaviour {
 public:
  std::vector<Sound> sounds;      // set by the scene before the manager wakes
  std::string currentBackground;  // the background track now selected; empty at first

  // The scene's sound table, for the many small callers (every soldier) that would otherwise
  // each search the scene for it. Empty once its scene is gone.
  static AudioManager* Current();

  void Awake() override;
  void OnDestroy() override;

  void Play(std::string_view name);
  // Plays unless that sound is already playing: for sounds hundreds of soldiers make at once.
  void PlayIfIdle(std::string_view name);
  void Stop(std::string_view name);  // only when it is playing
  void FadeIn(std::string_view name);
  void FadeOut(std::string_view name);  // leaves the source playing at volume 0
  // isDefault picks one of the two background tracks at random; otherwise `name` becomes the
  // track, unless it already is (a selected track is never restarted).
  void setBackgroundSound(bool isDefault, std::string_view name);
  // Re-applies the stored master volume, after the volume slider moved.
  void ChangeVolume();

  // The first record with this name, or null.
  Sound* Find(std::string_view name);

 private:
  engine::Routine FadeInRoutine(size_t index);
  engine::Routine FadeOutRoutine(size_t index);
};

}  // namespace game
