/*
 * Turns one scene kind's table in sounds.json into an AudioManager object, with a BackgroundMusic
 * beside it when the scene has a track. LoadSoundTable does the reading and checking and touches
 * no scene. CheckSoundTables uses it alone to find faults early, and BuildAudioManager uses it
 * before creating anything. A fault is reported against the entry that caused it.
 */
#include "content/AudioBuilder.h"

#include <algorithm>
#include <map>
#include <memory>

#include "content/ClipCache.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonField.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioManager.h"
#include "game/audio/BackgroundMusic.h"

namespace content {

namespace {

struct SoundTable {
  std::vector<game::Sound> sounds;
  std::string track;  // the scene's background track; empty for none
};

SoundTable LoadSoundTable(const std::string& dataDir, const std::string& sceneKind) {
  const std::string path = dataDir + "/sounds.json";
  const nlohmann::json doc = engine::JsonField::ReadFile(path);
  const engine::JsonField root(doc, path);
  if (!root.Has(sceneKind)) root.Fail("expected a sound table \"" + sceneKind + "\"");
  const engine::JsonField table = root[sceneKind];

  if (table.Size() > 256) table.Fail("expected at most 256 sounds");
  std::vector<game::Sound> sounds;
  // Keyed by clip name, so sounds that differ only in volume or pitch share one clip.
  std::map<std::string, std::shared_ptr<const engine::AudioClip>> clips;
  for (size_t i = 0; i < table.Size(); ++i) {
    const engine::JsonField entry = table.At(i);
    entry.AllowOnly({"name", "clip", "volume", "pitch", "loop"});
    game::Sound s;
    s.name = entry["name"].String();
    if (s.name.empty()) entry["name"].Fail("expected a sound name");
    const std::string clipName = entry["clip"].String();
    // The name becomes part of a path below, so separators and a leading dot are refused: "hit"
    // passes, while "../hit" and "sub/hit" fail.
    if (clipName.empty() || clipName.find_first_of("/\\") != std::string::npos || clipName[0] == '.')
      entry["clip"].Fail("expected the name of a clip in audio/, without a folder");
    // try_emplace adds an empty pointer for a new name and says so through `fresh`; a name seen
    // before keeps its clip and skips the load.
    auto [it, fresh] = clips.try_emplace(clipName);
    if (fresh) {
      try {
        it->second = CachedClip(dataDir + "/audio/" + clipName + ".wav");
      } catch (const engine::AudioClipError& e) {
        // Turns the clip's own error into one that points at this entry of the table.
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

  // The scene's background track, started when the scene starts.
  std::string track;
  if (root.Has("music")) {
    const engine::JsonField music = root["music"];
    if (music.Has(sceneKind)) {
      track = music[sceneKind].String();
      // The track must name a sound of this same table and that sound must loop; one that exists
      // without loop is refused too. With no music entry for the scene, track stays empty.
      const bool known = std::any_of(sounds.begin(), sounds.end(),
                                     [&](const game::Sound& s) { return s.name == track && s.loop; });
      if (!known) music[sceneKind].Fail("expected a looping sound of the \"" + sceneKind + "\" table");
    }
  }
  return {std::move(sounds), std::move(track)};
}

}  // namespace

void CheckSoundTables(const std::string& dataDir) {
  // The tables are thrown away; the call matters only for the errors it raises.
  for (const char* kind : {"battle", "menu"}) (void)LoadSoundTable(dataDir, kind);
}

engine::GameObject& BuildAudioManager(engine::Scene& scene, const std::string& dataDir,
                                      const std::string& sceneKind) {
  // Loaded before BeginBuild, so a fault leaves neither a half-made object nor an open build in
  // the scene.
  SoundTable table = LoadSoundTable(dataDir, sceneKind);

  scene.BeginBuild();  // the table is in place before the manager wakes and makes its sources
  engine::GameObject& go = scene.CreateGameObject("AudioManager");
  go.AddComponent<game::AudioManager>().sounds = std::move(table.sounds);
  if (!table.track.empty()) go.AddComponent<game::BackgroundMusic>().track = table.track;
  scene.EndBuild();
  return go;
}

}  // namespace content
