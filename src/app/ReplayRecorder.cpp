/*
 * Records battles as they are played. The scene-loading event closes the recording in progress
 * and, for a battle scene, starts a new one with a header that describes the state before the
 * scene is built. From then on the input observer and the calls from RecordingBackend add steps
 * until the next scene load or the destructor writes the end line. An open writer_ means a battle
 * is being recorded; without one, steps are dropped.
 */
#include "app/ReplayRecorder.h"

#include "app/BuildVersion.h"
#include "app/SimCommand.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "game/battle/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"

namespace app {

namespace fs = std::filesystem;

namespace {
constexpr int kFirstBattleScene = 2;

// The seed of a window battle: anything that differs from battle to battle will do, since
// the replay keeps it.
uint64_t FreshSeed() {
  // One draw fills the high 32 bits and another the low 32, and the clock is mixed in.
  std::random_device device;
  const uint64_t clock = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return (static_cast<uint64_t>(device()) << 32) ^ device() ^ clock;
}
}  // namespace

// Both callbacks capture this object, so the destructor has to take them back.
ReplayRecorder::ReplayRecorder(Options options) : options_(std::move(options)) {
  loadingListener_ = engine::SceneManager::sceneLoading().AddListener([this](int index) { OnSceneLoading(index); });
  engine::InputEvents::SetObserver([this](const engine::InputEvent& e) {
    if (!writer_) return;
    Replay::Step s;
    // Input arrives after its frame has begun, so the current count is the right one; FrameLength
    // runs before that and adds 1.
    s.frame = engine::Time::frameCount();
    s.input = e;
    Add(s);
  });
}

// On refusal it returns null and sets the message and exit status: 2 for options that do not go
// together, 1 for a file that cannot be written.
std::unique_ptr<ReplayRecorder> ReplayRecorder::ForSim(const SimOptions& sim, std::string& error, int& status) {
  if (sim.battles != 1) {
    error = "--record records one battle: leave out --battles";
    status = 2;
    return nullptr;
  }
  if (sim.player == "buyer") {
    error = "--record needs a player that plays through input: the buyer presses buttons directly (use auto or none)";
    status = 2;
    return nullptr;
  }
  {
    // Tried now so that a bad path is reported before the battle starts. Append mode creates a
    // missing file but leaves an existing one as it is until Begin opens it.
    std::ofstream probe(sim.record, std::ios::app);
    if (!probe) {
      error = "cannot write the replay " + sim.record;
      status = 1;
      return nullptr;
    }
  }
  Options o;
  o.file = sim.record;
  o.player = sim.player;
  o.maxSeconds = sim.maxSeconds;
  return std::make_unique<ReplayRecorder>(o);
}

ReplayRecorder::~ReplayRecorder() {
  // The hooks go first, so nothing can add a step while the end line is written.
  engine::InputEvents::SetObserver({});
  engine::SceneManager::sceneLoading().RemoveListener(loadingListener_);
  End();
}

void ReplayRecorder::OnSceneLoading(int buildIndex) {
  // Must come before Begin, which resets the clock that the end frame is read from.
  End();
  if (buildIndex < kFirstBattleScene) return;
  // A named file holds one battle; later battles of the run would overwrite it.
  if (!options_.file.empty() && fileUsed_) return;
  Begin(buildIndex);
}

void ReplayRecorder::Begin(int buildIndex) {
  // The battle starts from a fresh clock and no input, as a headless battle does.
  engine::Time::Reset();
  engine::Input::Reset();
  Replay::Header h;
  h.version = BuildVersion();
  // The seed alone describes the generator only while nothing has been drawn from it. Otherwise
  // the generator is seeded anew, from a fresh seed or from its own next number, so that the
  // header's seed gives the numbers this battle will see.
  if (options_.reseed || engine::Random::drawnSinceSeed()) {
    h.seed = options_.reseed ? FreshSeed() : engine::Random::NextUInt();
    engine::Random::InitState(h.seed);
  } else {
    h.seed = engine::Random::seed();
  }
  h.scene = buildIndex;
  h.stage = game::SaveLoadManager::GetCurrentPlayedLevel();
  // The size is also kept in the members, so ScreenSize writes a step only when it changes.
  h.width = width_ = engine::Screen::width();
  h.height = height_ = engine::Screen::height();
  h.developerKeys = game::InGameUI::developerKeys;
  h.player = options_.player;
  h.maxSeconds = options_.maxSeconds;
  h.prefs = engine::PlayerPrefs::Store().Entries();
  // ReplayBackend starts from 1 as well, so a battle at a steady 60 frames per second needs no
  // frame length lines.
  sixtieths_ = 1;

  std::string path = options_.file;
  if (path.empty()) {
    // A failure here is not reported by itself: opening the file then fails and gives the message.
    std::error_code ec;
    fs::create_directories(options_.directory, ec);
    path = NewFilePath(h.stage);
  }
  try {
    writer_ = std::make_unique<ReplayWriter>(path, h);
    fileUsed_ = true;
    lastFile_ = path;
    // Runs after the new file exists, so that file counts towards the number kept.
    if (options_.file.empty()) Prune();
  } catch (const ReplayError& e) {
    // Only the first failure is printed; a recorder that already holds an error stays quiet.
    if (error_.empty()) std::fprintf(stderr, "bulwark: %s; this battle is not recorded\n", e.what());
    error_ = e.what();
  }
}

void ReplayRecorder::End() {
  if (!writer_) return;
  writer_->Finish(engine::Time::frameCount());
  writer_.reset();
}

// An exception drops the writer without an end line. The battle goes on, and the file reads like
// one from a game that was cut off.
void ReplayRecorder::Add(const Replay::Step& step) {
  try {
    writer_->Add(step);
  } catch (const std::exception& e) {
    error_ = e.what();
    writer_.reset();
  }
}

void ReplayRecorder::FrameLength(int sixtieths) {
  // Only changes are written: lengths 1, 1, 2, 2, 1 give two lines, at the third and the fifth
  // frame.
  if (!writer_ || sixtieths == sixtieths_) return;
  sixtieths_ = sixtieths;
  Replay::Step s;
  s.kind = Replay::Step::Kind::FrameLength;
  s.frame = engine::Time::frameCount() + 1;  // told before the frame begins
  s.sixtieths = sixtieths;
  Add(s);
}

void ReplayRecorder::ScreenSize(int width, int height) {
  if (!writer_ || (width == width_ && height == height_)) return;
  width_ = width;
  height_ = height;
  Replay::Step s;
  s.kind = Replay::Step::Kind::Screen;
  s.frame = engine::Time::frameCount();
  s.width = width;
  s.height = height;
  Add(s);
}

void ReplayRecorder::TimeScaleSet(float scale) {
  if (!writer_) return;
  Replay::Step s;
  s.kind = Replay::Step::Kind::TimeScale;
  s.frame = engine::Time::frameCount();
  s.timeScale = scale;
  Add(s);
}

std::string ReplayRecorder::NewFilePath(int stage) const {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::string stamp =
      fmt::format("{:%Y%m%dT%H%M%S}.{:03}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(now)), ms);
  fs::path path = options_.directory / fmt::format("{}-stage{}.replay", stamp, stage);
  // Two battles in the same millisecond would share a name, so the second gets "-2" after the
  // time.
  for (int n = 2; fs::exists(path); ++n)
    path = options_.directory / fmt::format("{}-{}-stage{}.replay", stamp, n, stage);
  return path.string();
}

void ReplayRecorder::Prune() const {
  // Names begin with the UTC time, so their order is the order they were recorded in.
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code, a directory that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(options_.directory, ec))
    if (entry.path().extension() == ".replay") files.push_back(entry.path());
  if (static_cast<int>(files.size()) <= options_.keep) return;
  std::sort(files.begin(), files.end());
  // Removes from the oldest end: with 12 files and 10 to keep, indices 0 and 1 go. A file that
  // cannot be removed is left and the loop goes on.
  for (size_t i = 0; i + static_cast<size_t>(options_.keep) < files.size(); ++i) fs::remove(files[i], ec);
}

}  // namespace app
