/*
 * Runs the game in a window and falls back to the headless game when the window cannot be had.
 * Attach binds the options to this object's fields, so the object must outlive the parsing, and
 * Run reads them afterwards. Run works in a fixed order: content check, services, stored
 * placement, window, then scene and loop. It stores the placement and saves the preferences only
 * once the loop has ended normally.
 */
#include "app/WindowCommand.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/ArgumentChecks.h"
#include "app/RecordingBackend.h"
#include "app/ReplayRecorder.h"
#include "app/ScreenshotCommand.h"
#include "app/SimCommand.h"
#include "app/StartupServices.h"
#include "app/WindowPlacement.h"
#include "platform/audio/AudioOutput.h"
#include "content/ContentDirectory.h"
#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/DataError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "engine/prefs/PlayerPrefs.h"
#include "platform/window/WindowBackend.h"

namespace app {

void WindowCommand::Attach(CLI::App& cli) {
  sizeOption_ = cli.add_option("--window", size_, "Window size in pixels, WxH (default 540x960)")->check([](const std::string& s) {
    int w = 0, h = 0;
    return ScreenshotCommand::ParseSize(s, w, h) ? std::string() : std::string("expected WxH, e.g. 540x960");
  });
  fullscreenOption_ = cli.add_flag("--fullscreen", fullscreen_, "Fill the screen");
  cli.add_option("--trace", trace_, "Playing in the window: write what happens as JSON lines, as `sim --trace` does");
  cli.add_option("--scene", scene_, "Build index to start from (0 the start-up scene)")->check(CLI::Range(0, content::kFirstBattleScene + content::kBattleScenes - 1));
}

int WindowCommand::Run(const std::string& dataDirOption, const SimCommand& sim) const {
  platform::WindowBackendOptions o;
  // The result can be ignored: the option's check has already turned down text that ParseSize
  // cannot read, and otherwise the default 540x960 stands.
  ScreenshotCommand::ParseSize(size_, o.window.width, o.window.height);
  o.window.fullscreen = fullscreen_;
  o.window.requireDisplay = true;
  const content::ContentDirectory contentDir = content::ContentDirectory::ForThisProgram();
  const std::string content = contentDir.path().string();
  // Every file is read before a window opens, so a fault is one message and status 1.
  if (std::string why = LoadGameContent(content); !why.empty()) {
    std::fprintf(stderr, "bulwark: bad content: %s\n", why.c_str());
    return 1;
  }
  o.renderSettingsFile = content + "/render.json";
  std::unique_ptr<StartupServices> services;
  try {
    services = StartupServices::Start(dataDirOption);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bulwark: %s\n", e.what());
    return 1;
  }
  // count() tells an option that was typed from one left at its default, so an explicit `--window
  // 540x960` still wins over a stored size.
  WindowPlacement::Restore(o.window, sizeOption_ && sizeOption_->count() > 0,
                           fullscreenOption_ && fullscreenOption_->count() > 0);
  std::unique_ptr<platform::WindowBackend> backend;
  try {
    // Only a WindowError leads to the headless run; another exception here ends the command with
    // status 1.
    backend = std::make_unique<platform::WindowBackend>(o);
  } catch (const platform::WindowError& e) {
    std::fprintf(stderr, "bulwark: %s; running `bulwark sim` instead.\n", e.what());
    // The services go first because sim.Run is given the same data directory.
    services.reset();
    return sim.Run(dataDirOption);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bulwark: %s\n", e.what());
    return 1;
  }
  backend->devPanel().contentDirectory = contentDir.Describe();
  try {
    platform::AudioOutput audio;  // the sound card, or silence with one message when none opens
    if (!engine::SceneManager::IsRegistered(scene_)) {
      std::fprintf(stderr, "bulwark: there is no scene %d in this build\n", scene_);
      return 1;
    }
    std::string error;
    if (!trace_.empty() && !engine::Trace::Open(trace_, &error)) {
      std::fprintf(stderr, "bulwark: cannot write the trace: %s\n", error.c_str());
      return 1;
    }
    {
      // Every battle goes to <data-dir>/replays as it is played.
      ReplayRecorder::Options r;
      // The replays folder sits beside the database file, so it follows the data directory the
      // services settled on.
      r.directory = services->databasePath().parent_path() / "replays";
      r.reseed = true;
      ReplayRecorder recorder(r);
      RecordingBackend recording(*backend, recorder);
      // The recorder and the wrapping backend exist before the first scene loads, and the block
      // ends their lives before the trace is closed.
      engine::SceneManager::LoadImmediately(scene_);
      engine::Application loop(recording);
      loop.Run();
    }
    engine::Trace::Close();
    WindowPlacement::Remember(backend->window());
    // Unload comes before Save so that preferences the scenes write while going away are saved
    // too, along with the placement remembered above.
    engine::SceneManager::Unload();  // scenes save what they must as they go away
    engine::PlayerPrefs::Save();
  } catch (const std::exception& e) {
    engine::SceneManager::Unload();
    std::fprintf(stderr, "bulwark: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace app
