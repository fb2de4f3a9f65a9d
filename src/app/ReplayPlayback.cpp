/*
 * Plays a replay through the real game loop and reports the outcome. The recorded store, clock,
 * input state, screen size and seed are put in place before the scene is loaded, because building
 * the scene may already read them or draw random numbers. ReplayBackend then supplies every frame
 * while the loop watches the battle UI for a reason to stop.
 */
#include "app/ReplayPlayback.h"

#include <fmt/format.h>

#include "app/ReplayBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/SpawnManager.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/window/WindowBackend.h"

namespace app {

namespace {

// Puts the store back however the playback ends.
struct StoreSwap {
  engine::MemoryPreferenceStore store;
  explicit StoreSwap(const Replay::Header& h) {
    for (const auto& [key, value] : h.prefs) store.Set(key, value);
    // The store is a member handed over by address, so this object must stay in place until its
    // destructor hands the store back.
    engine::PlayerPrefs::SetStore(&store);
  }
  ~StoreSwap() { engine::PlayerPrefs::SetStore(nullptr); }
};

// A decided battle is not enough: the loop keeps stepping until one of the two panels is really
// showing.
bool ResultShown(const game::InGameUI& ui) {
  const bool screen = (ui.levelCompletePanel && ui.levelCompletePanel->activeSelf()) ||
                      (ui.levelFailPanel && ui.levelFailPanel->activeSelf());
  return ui.levelResult != 0 && screen;
}

}  // namespace

BattleOutcome PlayReplay(const Replay& replay, platform::WindowBackend* window) {
  const Replay::Header& h = replay.header;
  // Declared first and so destroyed last: the scene is unloaded below while the throw-away store
  // is still in use.
  StoreSwap swap(h);
  const bool keys = game::InGameUI::developerKeys;
  game::InGameUI::developerKeys = h.developerKeys;
  engine::Time::Reset();
  engine::Input::Reset();
  engine::Screen::SetSize(h.width, h.height);
  engine::Random::InitState(h.seed);

  ReplayBackend backend(replay, window);
  if (window) {
    auto speed = [&backend, window, stage = h.stage](int n) {
      backend.SetSpeed(n);
      window->window().SetTitle(fmt::format("Bulwark replay, stage {} at {}x (keys 1, 2, 4)", stage, n));
    };
    speed(1);
    window->DetachInput([speed](engine::KeyCode key) {
      if (key == engine::KeyCode::Alpha1) speed(1);
      if (key == engine::KeyCode::Alpha2) speed(2);
      if (key == engine::KeyCode::Alpha4) speed(4);
    });
  }
  engine::Application application(backend);
  // Read as sim reads them, from the store before the battle scene is built.
  BattleOutcome out;
  out.stage = h.stage;
  out.scene = h.scene;
  out.opponent = game::SaveLoadManager::GetFakeLevel();
  ReadCardLevels(out);
  engine::Scene* scene = &engine::SceneManager::LoadImmediately(h.scene);

  // The answer if no result screen or scene switch comes first: a battle recorded with a time
  // limit reads as a timeout, one without as unfinished.
  out.result = h.maxSeconds > 0.0f ? "timeout" : "unfinished";
  const int64_t last = replay.lastFrame();
  for (int64_t frame = 1; frame <= last && !application.quitting(); ++frame) {
    application.Step();
    // Fetched again after each step, because a step may have switched the scene.
    scene = engine::SceneManager::activeScene();
    game::InGameUI* ui = KeptUI(scene);
    if (!ui) {
      out.result = "left";
      break;
    }
    out.clock = ui->currentTime;
    if (ResultShown(*ui)) {
      out.result = ui->levelResult > 0 ? "victory" : "defeat";
      break;
    }
    // The limit no longer counts once the battle is decided, which leaves time for the result
    // panel to appear.
    if (h.maxSeconds > 0.0f && ui->levelResult == 0 && ui->currentTime >= h.maxSeconds) break;
  }
  if (scene)
    if (auto* spawner = scene->FindObjectOfType<game::SpawnManager>()) {
      out.spawnedPlayer = static_cast<int>(spawner->poseData(true).size());
      out.spawnedEnemy = static_cast<int>(spawner->poseData(false).size());
    }
  // Only the window runs here, not the application, so the game stands still; 120 frames are about
  // two seconds at 60 per second.
  if (window && scene && !application.quitting()) {
    // Hold the last picture for a moment before the window closes.
    for (int i = 0; i < 120 && !window->QuitRequested(); ++i) {
      window->BeginFrame();
      window->PollInput();
      window->Draw(*scene);
      window->EndFrame();
    }
  }
  engine::SceneManager::Unload();
  game::InGameUI::developerKeys = keys;
  return out;
}

}  // namespace app
