#include "game/audio/AudioManager.h"

#include "engine/audio/AudioSource.h"

namespace game {

void AudioManager::Awake() {}
void AudioManager::Play(std::string_view) {}
void AudioManager::Stop(std::string_view) {}
void AudioManager::FadeIn(std::string_view) {}
void AudioManager::FadeOut(std::string_view) {}
void AudioManager::setBackgroundSound(bool, std::string_view) {}
void AudioManager::ChangeVolume() {}
Sound* AudioManager::Find(std::string_view) { return nullptr; }
engine::Routine AudioManager::FadeInRoutine(size_t) { co_return; }
engine::Routine AudioManager::FadeOutRoutine(size_t) { co_return; }

}  // namespace game
