#include "content/AudioBuilder.h"

#include <map>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonField.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioManager.h"

namespace content {

namespace {

std::vector<game::Sound> LoadSoundTable(const std::string& dataDir, const std::string& sceneKind) {
  const std::string path = dataDir + "/sounds.json";
  const nlohmann::json doc = engine::JsonField::ReadFile(path);
  const engine::JsonField root(doc, path);
  if (!root.Has(sceneKind)) root.Fail("expected a sound table \"" + sceneKind + "\"");
  const engine::JsonField table = root[sceneKind];

  std::vector<game::Sound> sounds;
  std::map<std::string, std::shared_ptr<const engine::AudioClip>> clips;
  for (size_t i = 0; i < table.Size(); ++i) {
    const engine::JsonField entry = table.At(i);
    entry.AllowOnly({"name", "clip", "volume", "pitch", "loop"});
    game::Sound s;
    s.name = entry["name"].String();
    if (s.name.empty()) entry["name"].Fail("expected a sound name");
    const std::string clipName = entry["clip"].String();
    auto [it, fresh] = clips.try_emplace(clipName);
    if (fresh) {
      try {
        it->second = engine::AudioClip::LoadWav(dataDir + "/audio/" + clipName + ".wav");
      } catch (const engine::AudioClipError& e) {
        entry["clip"].Fail(e.what());
      }
    }
    s.clip = it->second;
    s.volume = entry.Number("volume", 1.0f);
    if (s.volume < 0.0f || s.volume > 1.0f) entry["volume"].Fail("expected a volume from 0 to 1");
    s.pitch = entry.Number("pitch", 1.0f);
    if (s.pitch <= 0.0f || s.pitch > 3.0f) entry["pitch"].Fail("expected a pitch above 0, at most 3");
    s.loop = entry.Boolean("loop", false);
    sounds.push_back(std::move(s));
  }
  return sounds;
}

}  // namespace

void CheckSoundTable(const std::string& dataDir, const std::string& sceneKind) { LoadSoundTable(dataDir, sceneKind); }

engine::GameObject& BuildAudioManager(engine::Scene& scene, const std::string& dataDir,
                                      const std::string& sceneKind) {
  std::vector<game::Sound> sounds = LoadSoundTable(dataDir, sceneKind);
  scene.BeginBuild();  // the table is in place before the manager wakes and makes its sources
  engine::GameObject& go = scene.CreateGameObject("AudioManager");
  go.AddComponent<game::AudioManager>().sounds = std::move(sounds);
  scene.EndBuild();
  return go;
}

}  // namespace content
