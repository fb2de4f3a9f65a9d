/*
 * Plays one recorded battle from the command line and prints its outcome. Attach binds the options
 * to members that parsing fills, so Chosen and Run only make sense after the command line is
 * parsed. Run goes through the file, the content, the scene, the window and the trace in that
 * order, and the first that fails prints its reason and returns 1.
 */
#include "app/ReplayCommand.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>

#include "app/ReplayPlayback.h"
#include "content/GameScenes.h"
#include "engine/core/DataError.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Trace.h"
#include "platform/audio/AudioOutput.h"
#include "platform/window/WindowBackend.h"

namespace app {

void ReplayCommand::Attach(CLI::App& cli) {
  command_ = cli.add_subcommand("replay", "Play a recorded battle again and print how it ended");
  command_->add_option("file", file_, "The .replay file (window battles are kept in <data-dir>/replays)")->required();
  command_->add_option("--trace", trace_, "Write what happens as JSON lines to this file, as `sim --trace` does");
  command_->add_flag("--json", json_, "Print the result as one JSON object");
  command_->add_flag("--window", window_, "Watch it in a window: keys 1, 2 and 4 set the speed, F1 the developer panel");
}

bool ReplayCommand::Chosen() const { return command_ && command_->parsed(); }

int ReplayCommand::Run() const {
  Replay replay;
  try {
    replay = ReadReplay(file_);
  } catch (const ReplayError& e) {
    std::fprintf(stderr, "bulwark: %s\n", e.what());
    return 1;
  }
  const std::string content = content::DefaultContentDir();
  try {
    engine::SceneManager::ClearRegistry();
    content::RegisterGameScenes(content);
  } catch (const engine::DataError& e) {
    std::fprintf(stderr, "bulwark: bad content: %s\n", e.what());
    return 1;
  }
  // Reading the file only checked that the scene number lies in 2..99, not that a scene is
  // registered under it.
  if (!engine::SceneManager::IsRegistered(replay.header.scene)) {
    std::fprintf(stderr, "bulwark: %s plays scene %d, which this build does not have\n", file_.c_str(),
                 replay.header.scene);
    return 1;
  }
  // Declared out here so that both last until Run returns; the audio, declared second, is
  // destroyed before the window.
  std::unique_ptr<platform::WindowBackend> window;
  std::unique_ptr<platform::AudioOutput> audio;
  if (window_) {
    platform::WindowBackendOptions o;
    o.window.width = replay.header.width;
    o.window.height = replay.header.height;
    o.window.resizable = false;  // the recorded screen size is part of the battle
    o.window.requireDisplay = true;
    o.window.title = "Bulwark replay";
    o.renderSettingsFile = content + "/render.json";
    try {
      window = std::make_unique<platform::WindowBackend>(o);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bulwark: cannot show the replay: %s\n", e.what());
      return 1;
    }
    audio = std::make_unique<platform::AudioOutput>();
  }
  // Opened after the other checks, so a refused replay leaves an existing trace file alone.
  if (!trace_.empty()) {
    std::string error;
    if (!engine::Trace::Open(trace_, &error)) {
      std::fprintf(stderr, "bulwark: cannot write the trace: %s\n", error.c_str());
      return 1;
    }
  }
  // Without --window the pointer is null and the battle plays headless.
  const BattleOutcome o = PlayReplay(replay, window.get());
  engine::Trace::Close();
  std::printf("%s\n", FormatOutcome(o, json_).c_str());
  std::fflush(stdout);
  // The status tells that the battle was played, not who won: a defeat also returns 0.
  return 0;
}

}  // namespace app
