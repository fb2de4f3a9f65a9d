/*
 * Runs one scene offscreen for a set stretch of game time and saves the last frame as a PNG, with
 * the sound as a WAV file on request. Command-line parsing fills the options, Run checks that the
 * output files can be written, CaptureGameScene sets up a temporary store and the game content,
 * and Capture steps the frames and writes the picture. Capture relies on scenes that are already
 * registered, so content has to be loaded before it is called. Errors travel upwards as a text and
 * a status of 1, and Run prints them.
 */
#include "app/ScreenshotCommand.h"

#include <stb_image_write.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/ArgumentChecks.h"
#include "app/SimCommand.h"
#include "app/SimPlayer.h"
#include "app/StartupServices.h"
#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "platform/audio/MixRecorder.h"
#include "platform/window/WindowBackend.h"

namespace app {

// The trailing %c is there to catch leftovers: "540x960" fills three fields and passes, while
// "540x960p" fills four and is refused. The outputs are written only on success, so a caller's
// earlier values survive a bad text.
bool ScreenshotCommand::ParseSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X')) return false;
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

// For "C@6" the text before the @ must be a known key name and everything after it must be one
// number, here 6. An empty name, an empty number or trailing characters all fail, and the outputs
// then stay as they were.
bool ScreenshotCommand::ParseKeyAt(const std::string& text, std::string& key, double& seconds) {
  size_t at = text.find('@');
  if (at == std::string::npos || at == 0) return false;
  std::string name = text.substr(0, at);
  if (engine::KeyCodeFromName(name) == engine::KeyCode::None) return false;
  char* end = nullptr;
  double t = std::strtod(text.c_str() + at + 1, &end);
  // The range test is written as a negation so that NaN, for which both comparisons are false, is
  // refused too.
  if (end == text.c_str() + at + 1 || *end != '\0' || !(t >= 0.0 && t <= 3600.0)) return false;
  key = name;
  seconds = t;
  return true;
}

// The parser keeps references to this object's members and fills them during parsing, so the
// object must stay in place until parsing is over.
void ScreenshotCommand::Attach(CLI::App& cli) {
  command_ =
      cli.add_subcommand("screenshot", "Run a scene offscreen and save what the window would show as a PNG");
  command_->add_option("--out", options_.out, "PNG file to write")->required();
  command_->add_option("--scene", options_.scene, "Build index of the scene (0 the start-up scene, 1 the menu, 2-9 the battles)")
      ->check(CLI::Range(0, content::kFirstBattleScene + content::kBattleScenes - 1));
  command_->add_option("--seconds", options_.seconds, "Game seconds to run before the picture")
      ->check(FiniteWithin(0.0, 3600.0));
  // The same parser serves as the check here and as the reader in Run, which is why Run can ignore
  // its result.
  command_->add_option("--size", size_, "Window size in pixels, WxH")->check([](const std::string& s) {
    int w = 0, h = 0;
    return ParseSize(s, w, h) ? std::string() : std::string("expected WxH between 16 and 8192, e.g. 540x960");
  });
  command_->add_option("--seed", options_.seed, "Seed of the game's random sequence")->check(SeedNumber());
  command_
      ->add_option("--key", options_.keys, "Press a key at a game time, KEY@SECONDS (e.g. C@6); repeatable")
      ->check([](const std::string& s) {
        std::string k;
        double t = 0.0;
        return ParseKeyAt(s, k, t) ? std::string()
                                   : std::string("expected KEY@SECONDS with a key name such as C or Space");
      });
  command_->add_flag("--dev-panel", options_.devPanel, "Show the developer panel (F1) in the picture");
  command_->add_option("--audio-out", options_.audioOut, "Also write the run's sound as a 16-bit stereo WAV file");
  command_->add_option("--player", options_.playerName, "Who plays a battle: auto, buyer, novice or none")
      ->check(CLI::IsMember({"auto", "buyer", "novice", "none"}));
  command_->add_flag("--tutorial", options_.tutorial, "Keep the lessons of a fresh store (the tutorial arrow shows)");
}

bool ScreenshotCommand::Chosen() const { return command_ && command_->parsed(); }

namespace {
// A store of its own for each picture, removed afterwards.
struct ScratchDirectory {
  std::filesystem::path path;
  ScratchDirectory() {
    // mkdtemp replaces the X characters in place, so it needs a writable string. If it fails, path
    // stays empty, which CaptureGameScene reports and the destructor skips.
    std::string pattern = (std::filesystem::temp_directory_path() / "bulwark-screenshot-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~ScratchDirectory() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

int ScreenshotCommand::Run() const {
  ScreenshotOptions o = options_;
  ParseSize(size_, o.width, o.height);
  o.gameDataDir = content::DefaultContentDir();
  // Both output files are checked before any scene runs, so a bad path does not cost a whole run
  // first.
  std::string error = CannotWrite(o.out);
  if (error.empty() && !o.audioOut.empty()) error = CannotWrite(o.audioOut);
  if (!error.empty()) {
    std::fprintf(stderr, "bulwark screenshot: %s\n", error.c_str());
    return 1;
  }
  int status = CaptureGameScene(o, error);
  if (status != 0) std::fprintf(stderr, "bulwark screenshot: %s\n", error.c_str());
  return status;
}

int ScreenshotCommand::CaptureGameScene(ScreenshotOptions o, std::string& error) {
  // Stays 1 when something throws before Capture returns its own status.
  int status = 1;
  // Declared outside the try block so that it outlives the services, which are gone before the
  // directory they store into is removed.
  ScratchDirectory scratch;
  try {
    if (scratch.path.empty()) throw std::runtime_error("cannot make a scratch directory for the store");
    auto services = StartupServices::Start(scratch.path.string());
    if (std::string why = LoadGameContent(o.gameDataDir); !why.empty()) throw std::runtime_error(why);
    // As the menu would leave it for the stage this battle scene plays (the menu: stage 1).
    if (o.scene >= content::kMenuScene) PrepareStoreForStage(std::max(1, o.scene - 1), o.tutorial);
    // Owns the player for the whole of Capture, which sees it only through the raw pointer in the
    // options. A scene before the battles gets none.
    std::unique_ptr<SimPlayer> player;
    if (o.scene >= content::kFirstBattleScene) player = MakeSimPlayer(o.playerName);
    o.player = player.get();
    status = Capture(o, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  engine::SceneManager::ClearRegistry();
  return status;
}

// Everything that can influence the run is reset or seeded before the scene loads, so that nothing
// carries over from an earlier run in the same process.
int ScreenshotCommand::Capture(const ScreenshotOptions& o, std::string& error) {
  if (!engine::SceneManager::IsRegistered(o.scene)) {
    error = "there is no scene " + std::to_string(o.scene);
    return 1;
  }
  // Must come before the window backend is created. The final 0 leaves a value already in the
  // environment alone.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Time::Reset();
  engine::Input::Reset();
  engine::Random::InitState(o.seed);
  try {
    platform::WindowBackendOptions bo;
    bo.window.width = o.width;
    bo.window.height = o.height;
    bo.window.resizable = false;
    bo.window.vsync = false;
    bo.fixedStep = true;
    if (!o.gameDataDir.empty()) bo.renderSettingsFile = o.gameDataDir + "/render.json";
    platform::WindowBackend backend(bo);
    backend.devPanel().open = o.devPanel;
    backend.devPanel().contentDirectory = o.gameDataDir;
    for (const std::string& k : o.keys) {
      std::string name;
      double t = 0.0;
      // Capture can be called directly, without the command line's checks, so each key is parsed
      // and refused here as well.
      if (!ParseKeyAt(k, name, t)) throw std::runtime_error("bad key press \"" + k + "\"");
      backend.inputScript().KeyPress(engine::InputTime::Seconds(t), engine::KeyCodeFromName(name), 0.05);
    }
    std::unique_ptr<platform::MixRecorder> recorder;
    if (!o.audioOut.empty()) {
      std::string why;
      recorder = platform::MixRecorder::Open(o.audioOut, &why);
      if (!recorder) throw std::runtime_error(why);
    }
    engine::SceneManager::LoadImmediately(o.scene);
    engine::Application loop(backend);
    // 2 seconds give 120 frames. 0 seconds still give one, since without a frame there would be
    // nothing to capture.
    const long frames = std::max(1L, std::lround(o.seconds * 60.0));
    for (long i = 0; i < frames; ++i) {
      // The request goes in before the last step, so that step's frame is the one captured.
      if (i + 1 == frames) backend.RequestCapture();
      // The player acts before the step, so its input is in the script when the frame runs. The
      // active scene is looked up anew each time because a step may have replaced it.
      if (o.player)
        if (engine::Scene* scene = engine::SceneManager::activeScene())
          o.player->OnFrame(*scene, backend.inputScript());
      loop.Step();
      if (recorder) recorder->Advance(engine::Time::unscaledDeltaTime());
    }
    std::printf("screenshot: %ld frames at %dx%d, %.2f ms per frame on %s\n", frames, backend.width(),
                backend.height(), backend.meanFrameMilliseconds(), backend.window().rendererName().c_str());
    const int w = backend.width(), h = backend.height();
    engine::SceneManager::Unload();
    // A sound file that failed during the run fails the command before the PNG is written.
    if (recorder && !recorder->ok()) throw std::runtime_error(recorder->error());
    if (!backend.hasCapture()) {
      error = "the scene drew nothing (it has no active scene at the end)";
      return 1;
    }
    // Opaque RGB: the framebuffer's alpha is whatever the last blend left there.
    const std::vector<uint8_t>& rgba = backend.capturedPixels();
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    // Four bytes are read and three written per pixel, so pixel 2 goes from offset 8 to offset 6.
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
      rgb[j] = rgba[i];
      rgb[j + 1] = rgba[i + 1];
      rgb[j + 2] = rgba[i + 2];
    }
    // The last argument is the row length in bytes, with no padding between rows. A result of 0
    // means the file was not written.
    if (!stbi_write_png(o.out.c_str(), w, h, 3, rgb.data(), w * 3)) {
      error = "cannot write " + o.out;
      return 1;
    }
  } catch (const std::exception& e) {
    engine::SceneManager::Unload();
    error = e.what();
    return 1;
  }
  return 0;
}

}  // namespace app
