/*
 * Keeps a table of sounds and drives one AudioSource per record. Awake builds the sources and
 * stores each in its record; the name-based calls then go through Find and do nothing when it
 * returns null or the record has no source. Fades are coroutines that talk to each other through
 * the two flags in the record. The level of a source is the record's volume times the stored
 * master volume, except while a fade moves it.
 */
#include "game/audio/AudioManager.h"

#include "engine/core/Ref.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/persistence/SaveLoadManager.h"

namespace game {

namespace {
constexpr float kFadeStep = 0.05f;
constexpr float kFadeInterval = 0.1f;
}  // namespace

namespace {
engine::Ref<AudioManager>& TheCurrent() {
  static engine::Ref<AudioManager> current;
  return current;
}
}  // namespace

AudioManager* AudioManager::Current() { return TheCurrent().get(); }

void AudioManager::OnDestroy() {
  // Clears the shared reference only if it still points here, so a manager that woke later keeps
  // its place.
  if (TheCurrent().get() == this) TheCurrent() = nullptr;
}

void AudioManager::Awake() {
  TheCurrent() = this;
  const float master = SaveLoadManager::getSoundVolume();
  for (Sound& s : sounds) {
    engine::AudioSource& source = gameObject().AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    source.setClip(s.clip);
    source.setPitch(s.pitch);
    source.setLoop(s.loop);
    source.setVolume(s.volume * master);
    s.source = &source;
  }
}

Sound* AudioManager::Find(std::string_view name) {
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

void AudioManager::Play(std::string_view name) {
  if (Sound* s = Find(name); s && s->source) s->source->Play();
}

void AudioManager::PlayIfIdle(std::string_view name) {
  if (Sound* s = Find(name); s && s->source && !s->source->isPlaying()) s->source->Play();
}

void AudioManager::Stop(std::string_view name) {
  if (Sound* s = Find(name); s && s->source && s->source->isPlaying()) s->source->Stop();
}

void AudioManager::FadeIn(std::string_view name) {
  Sound* s = Find(name);
  if (!s || !s->source) return;
  // The routine outlives this call, so it gets the record's index, not a pointer into the vector.
  StartCoroutine(FadeInRoutine(static_cast<size_t>(s - sounds.data())));
  s->source->Play();
}

void AudioManager::FadeOut(std::string_view name) {
  Sound* s = Find(name);
  if (!s || !s->source) return;
  StartCoroutine(FadeOutRoutine(static_cast<size_t>(s - sounds.data())));
}

void AudioManager::setBackgroundSound(bool isDefault, std::string_view name) {
  if (isDefault) {
    if (!currentBackground.empty() && currentBackground != name) Stop(currentBackground);
    // The upper bound is exclusive: n is 1 or 2, giving backgroundMusic1 or backgroundMusic2.
    const int n = engine::Random::Range(1, 3);
    currentBackground = fmt::format("{0}{1}", "backgroundMusic", n);
    Play(currentBackground);
    return;
  }
  if (currentBackground == name) return;
  Stop(currentBackground);
  // Copied into an owned string, since the caller's view may not outlive this call.
  currentBackground = std::string(name);
  Play(currentBackground);
}

void AudioManager::ChangeVolume() {
  // The sources were added in table order, so the i-th source is the i-th record's.
  const float master = SaveLoadManager::getSoundVolume();
  const std::vector<engine::AudioSource*> sources = gameObject().GetComponents<engine::AudioSource>();
  for (size_t i = 0; i < sounds.size() && i < sources.size(); ++i)
    sources[i]->setVolume(sounds[i].volume * master);
}

// Climbs in steps of 0.05 to the record's own volume under the master volume; the last step
// stops at that level, so a muted game stays silent through a fade-in.
engine::Routine AudioManager::FadeInRoutine(size_t index) {
  // Clearing the other flag makes a running fade-out leave its loop at its next check, so the two
  // do not pull the volume against each other.
  sounds[index].isFadingOut = false;
  sounds[index].isFadingIn = true;
  const float target = sounds[index].volume * SaveLoadManager::getSoundVolume();
  float v = 0.0f;
  sounds[index].source->setVolume(v);
  while (index < sounds.size() && v < target && sounds[index].isFadingIn) {
    // With volume 0.5 and master 0.24 the target is 0.12, reached as 0.05, 0.10, 0.12.
    v = std::min(v + kFadeStep, target);
    sounds[index].source->setVolume(v);
    co_await engine::WaitForSeconds(kFadeInterval);
  }
}

// Lowers the volume to 0 and leaves the source playing.
engine::Routine AudioManager::FadeOutRoutine(size_t index) {
  sounds[index].isFadingOut = true;
  sounds[index].isFadingIn = false;
  // Starts from the source's present level, so a fade-out that interrupts a fade-in goes down from
  // wherever that had got to.
  while (index < sounds.size() && sounds[index].source->volume() > 0.0f && sounds[index].isFadingOut) {
    sounds[index].source->setVolume(sounds[index].source->volume() - kFadeStep);
    co_await engine::WaitForSeconds(kFadeInterval);
  }
}

}  // namespace game
