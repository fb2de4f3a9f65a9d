/*
 * Hands the track choice to an AudioManager, preferring one on its own object over a scene-wide
 * search; without one it does nothing.
 */
#include "game/audio/BackgroundMusic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioManager.h"

namespace game {

void BackgroundMusic::Start() {
  AudioManager* audio = gameObject().GetComponent<AudioManager>();
  if (!audio) audio = scene().FindObjectOfType<AudioManager>();
  if (audio) audio->setBackgroundSound(isDefault, track);
}

}  // namespace game
