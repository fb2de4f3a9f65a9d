/*
 * Plays battles without a window, from the command line down to the single battle, and formats how
 * each one ended. Run checks the options and output files, loads the content, opens the store,
 * trace and recorders, then hands over either to a campaign or to a batch of separate battles.
 * RunHeadlessBattle plays one battle: it prepares the stored progress, resets clock, input and
 * random numbers, loads the scene and steps frames until there is a result. The battle reads its
 * stage, field and card levels from the preference store, so the store has to be prepared before
 * the scene loads.
 */
#include "app/SimCommand.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/ArgumentChecks.h"
#include "app/Campaign.h"
#include "app/ReplayRecorder.h"
#include "app/SimBatch.h"
#include "app/SimPlayer.h"
#include "app/StartupServices.h"
#include "content/ArmyCards.h"
#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Presentation.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/SpawnManager.h"
#include "game/menu/LevelMap.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/audio/MixRecorder.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/storage/StorageError.h"

namespace app {

using game::SaveLoadManager;

// Options are bound to members of options_, which the parser fills later, so this object must
// outlive parsing. Range checks happen here, and the code below relies on them, for example on a
// field of 1 to 8.
void SimCommand::Attach(CLI::App& cli) {
  sim_ = cli.add_subcommand("sim", "Play battles without a window and print how each ended");
  sim_->add_option("--stage", options_.stage, "Stage number to play (1 or more)")->check(CLI::PositiveNumber);
  sim_->add_option("--battles", options_.battles, "How many battles to play in a row")
      ->check(CLI::PositiveNumber);
  sim_->add_option("--seed", options_.seed, "Seed of the game's random numbers (each battle adds its number)")
      ->check(SeedNumber());
  sim_->add_option("--trace", options_.trace, "Write what happens as JSON lines to this file");
  sim_->add_option("--max-seconds", options_.maxSeconds, "End a battle as a timeout at this battle clock")
      ->check(FiniteWithin(0.01, 86400.0));
  sim_->add_flag("--json", options_.json, "Print one JSON object per battle");
  sim_->add_flag("--tutorial", options_.tutorial, "Keep the tutorials of a fresh data directory");
  sim_->add_option("--player", options_.player, "Who plays the player's side: auto, buyer, novice or none")
      ->check(CLI::IsMember({"auto", "buyer", "novice", "none"}));
  sim_->add_flag("--campaign", options_.campaign,
                 "Play on from the stage through the menu, battle after battle, as a player would");
  sim_->add_option("--stages", options_.stages, "A campaign ends after this many stages won")
      ->check(CLI::PositiveNumber);
  sim_->add_option("--field", options_.field, "Fight on this field (1 to 8) whatever the stage")
      ->check(CLI::Range(1, 8));
  sim_->add_option("--card-level", options_.cardLevel, "Unlock every army card at this level first")
      ->check(CLI::Range(1, 100));
  sim_->add_option("--only-kind", options_.onlyKind,
                   "The autoplayer buys soldiers of this kind only (0 to 4)")
      ->check(CLI::Range(0, 4));
  sim_->add_flag("--seen", options_.seen,
                 "Play as if watched: the fallen tumble and health bars look for what hides them "
                 "(the battle plays the same, only slower)");
  sim_->add_option("--record", options_.record, "Record the battle as a replay file (one battle only)");
  sim_->add_option("--audio-out", options_.audioOut, "Write the battles' sound as a 16-bit stereo WAV file");
  sim_->add_option(
          "--jobs", options_.jobs,
          "Battles played at once, in worker processes (default: one per core; one with --audio-out)")
      ->check(CLI::PositiveNumber);
}

bool SimCommand::Chosen() const { return sim_ && sim_->parsed(); }

// Brings the store to the state in which the given stage can be played. It raises progress but
// never lowers it: asking for stage 3 in a store that has reached 7 leaves "fakeLevel" at 7 and
// sets just the played level to 3. Whether the store is fresh has to be decided first, because the
// write of "fakeLevel" further down ends that state.
void PrepareStoreForStage(const content::ArmyCards& cards, int stage, bool keepTutorials) {
  // A data directory nobody has played in yet: no stage and no tutorial mark stored.
  const bool fresh = !engine::PlayerPrefs::HasKey("fakeLevel") && !engine::PlayerPrefs::HasKey("Tutorial");
  if (fresh && !keepTutorials) {
    SaveLoadManager::SetTutorialShowed();
    SaveLoadManager::SetTrenchTutorialShowed();
    SaveLoadManager::SetTutorialMenuShowed();
  }
  // What a first menu visit grants: the kinds unlocked from the start, each at level 1 with one card.
  for (bool soldier : {true, false}) {
    const auto& list = soldier ? cards.soldiers : cards.skills;
    for (size_t i = 0; i < list.size(); ++i) {
      const int kind = static_cast<int>(i);
      // Skipping cards that already have a level makes repeated calls harmless: a second call
      // neither resets an upgraded card to level 1 nor adds another copy.
      if (!list[i].alwaysOn || SaveLoadManager::GetCardUpgradedLevel(soldier, kind) >= 1) continue;
      SaveLoadManager::SetCardUpgradedLevel(soldier, kind, 1);
      SaveLoadManager::AddCardData(soldier, kind, 1);
    }
  }
  // One write, whatever the stage: the stage number only ever grows, one win at a time.
  if (SaveLoadManager::GetFakeLevel() < stage) engine::PlayerPrefs::SetInt("fakeLevel", stage);
  SaveLoadManager::SetCurrentPlayedLevel(stage);
  // The scene to load is passed on through the store. RunHeadlessBattle reads it back from there,
  // after any override has been applied.
  SaveLoadManager::SetLastPlayedLevel(game::LevelMap::SceneOfStage(stage));
}

namespace {

// The designer's overrides of a prepared store: the army at one level, the battle on another
// field (the opponent still follows the stage reached).
void ApplyOverrides(const SimOptions& options) {
  // Zero or less means the option was not given. Otherwise every kind is set, including cards the
  // player has not unlocked, and a card above this level is brought down to it.
  if (options.cardLevel > 0)
    for (bool soldier : {true, false})
      for (int kind = 0; kind < 5; ++kind)
        SaveLoadManager::SetCardUpgradedLevel(soldier, kind, options.cardLevel);
  // Fields count from 1, so field 1 is the first battle scene itself and field 3 lies two after
  // it. This has to run after PrepareStoreForStage, which writes the same entry from the stage.
  if (options.field > 0) SaveLoadManager::SetLastPlayedLevel(content::kFirstBattleScene + options.field - 1);
}

// Every stored preference, to put back before each of several independent battles.
using StoreSnapshot = std::vector<std::pair<std::string, engine::PrefValue>>;

// Makes the store equal to the snapshot: added keys are deleted, and changed or deleted ones are
// written back.
void Restore(const StoreSnapshot& snapshot) {
  engine::PreferenceStore& store = engine::PlayerPrefs::Store();
  // Keys the battle added go; the others take their old values back one by one, so a kill
  // half-way never leaves the store emptier than either state.
  for (const auto& entry : store.Entries()) {
    const std::string& key = entry.first;
    const bool kept =
        std::any_of(snapshot.begin(), snapshot.end(), [&key](const auto& e) { return e.first == key; });
    if (!kept) store.Delete(key);
  }
  for (const auto& [key, value] : snapshot) store.Set(key, value);
}

}  // namespace

// Fills both lists in order of kind, 0 to 4. They are cleared first, so an outcome that is used
// again does not grow. RunHeadlessBattle calls this before the scene loads and thus reports the
// levels the battle started with.
void ReadCardLevels(BattleOutcome& o) {
  o.soldierLevels.clear();
  o.skillLevels.clear();
  for (int kind = 0; kind < 5; ++kind) {
    o.soldierLevels.push_back(SaveLoadManager::GetCardUpgradedLevel(true, kind));
    o.skillLevels.push_back(SaveLoadManager::GetCardUpgradedLevel(false, kind));
  }
}

// Reads the card list from the content directory on each call, then does the work in the overload
// above.
void PrepareStoreForStage(int stage, bool keepTutorials) {
  PrepareStoreForStage(content::LoadArmyCards(content::DefaultContentDir() + "/army_cards.json"), stage,
                       keepTutorials);
}

// Finds the battle's UI without searching the scene every frame. The search is repeated when the
// scene changes or the kept reference has become empty. The result is null without a scene,
// without a UI, or while the UI is inactive; an inactive one stays remembered and is returned
// again once it is active.
game::InGameUI* KeptUI(engine::Scene* scene) {
  static engine::Scene* seen = nullptr;
  static engine::Ref<game::InGameUI> kept;
  if (scene != seen || !kept) {
    seen = scene;
    kept = scene ? scene->FindObjectOfType<game::InGameUI>() : nullptr;
  }
  game::InGameUI* ui = kept.get();
  return ui && ui->gameObject().activeInHierarchy() ? ui : nullptr;
}

namespace {

// Long enough for the result screen's sting to ring out.
constexpr double kStingSeconds = 2.5;

// Steps on with nobody playing, so that the recorder hears what follows the result: 2.5 seconds
// are 150 frames. The recorder advances by unscaled time, so the game's time scale does not
// stretch or shorten the sound.
void PlayOn(engine::Application& application, platform::MixRecorder& recorder, double seconds) {
  for (long frame = 0; frame < std::lround(seconds * 60.0); ++frame) {
    application.Step();
    recorder.Advance(engine::Time::unscaledDeltaTime());
  }
}
}  // namespace

// Plays one battle from the current store to its end and leaves no scene loaded. It does not put
// the store back, so what the battle changed in it remains, and callers that want independent
// battles restore it between calls. Exceptions pass through to the caller, which has to unload the
// scene.
BattleOutcome RunHeadlessBattle(const SimOptions& options, int battleNumber,
                                platform::MixRecorder* recorder) {
  PrepareStoreForStage(options.stage, options.tutorial);
  ApplyOverrides(options);
  BattleOutcome out;
  out.stage = options.stage;
  // Read back from the store rather than worked out from the stage, so that a field override shows
  // in the outcome.
  out.scene = SaveLoadManager::GetLastPlayedLevel();
  out.opponent = SaveLoadManager::GetFakeLevel();
  ReadCardLevels(out);

  engine::Time::Reset();
  engine::Input::Reset();
  // Each battle gets a seed of its own that depends on nothing but its number: with seed 10,
  // battle 3 uses 13. A battle therefore draws the same sequence whether it runs after others or
  // alone in a worker process.
  engine::Random::InitState(options.seed + static_cast<uint64_t>(battleNumber));
  // Holds for the lifetime of this object, so it has to stay in scope until the battle is over.
  const engine::Presentation::Scope presentation(options.seen);
  platform::HeadlessBackend backend;
  engine::Application application(backend);
  std::unique_ptr<SimPlayer> player = MakeSimPlayer(options.player, options.onlyKind);
  // Loading comes after the resets and the seeding, so random numbers drawn while the scene starts
  // up already belong to this battle's sequence.
  engine::Scene* scene = &engine::SceneManager::LoadImmediately(out.scene);

  // Frames of 1/60 s at time scale 1: the limit in frames, with room for the result screen.
  const int64_t frameLimit = static_cast<int64_t>((options.maxSeconds + 10.0f) * 60.0f);
  // Stands unless the loop finds something else, so both running out of frames and reaching the
  // clock limit report a timeout. With a limit of 60 seconds the loop allows (60 + 10) * 60 = 4200
  // frames.
  out.result = "timeout";
  for (int64_t frame = 0; frame < frameLimit; ++frame) {
    if (player) player->OnFrame(*scene, backend.inputScript());
    application.Step();
    if (recorder) recorder->Advance(engine::Time::unscaledDeltaTime());
    // The step may have switched scenes, so the pointer from before it must not be used any
    // further.
    scene = engine::SceneManager::activeScene();
    game::InGameUI* ui = KeptUI(scene);
    if (!ui) {
      out.result = "left";  // the battle sent us elsewhere (a redirect or a transition)
      break;
    }
    // Copied every frame, so the outcome keeps the last clock seen even if the UI is gone after
    // the next step.
    out.clock = ui->currentTime;
    const bool screen = (ui->levelCompletePanel && ui->levelCompletePanel->activeSelf()) ||
                        (ui->levelFailPanel && ui->levelFailPanel->activeSelf());
    // A decided battle goes on until its result panel is really showing, so the clock and the
    // trace include the moments in between.
    if (ui->levelResult != 0 && screen) {
      out.result = ui->levelResult > 0 ? "victory" : "defeat";
      if (recorder) PlayOn(application, *recorder, kStingSeconds);
      break;
    }
    // Applies to undecided battles only. One that is already won or lost may pass the limit while
    // its panel is on the way, and then the frame limit alone bounds it.
    if (ui->levelResult == 0 && ui->currentTime >= options.maxSeconds) break;
  }
  if (scene)
    if (auto* spawner = scene->FindObjectOfType<game::SpawnManager>()) {
      // The counts have to be taken before Unload below, while the spawner still exists. Without a
      // scene or a spawner they keep their defaults.
      out.spawnedPlayer = static_cast<int>(spawner->poseData(true).size());
      out.spawnedEnemy = static_cast<int>(spawner->poseData(false).size());
    }
  if (player) out.picks = player->picks();
  engine::SceneManager::Unload();
  return out;
}

// Gives one line without a line break, which the callers add. The JSON form also carries the
// opponent and the picks, which the plain text leaves out.
std::string FormatOutcome(const BattleOutcome& o, bool json) {
  if (json) {
    // The ordered type keeps the keys in the order written here, where the plain json type would
    // sort them by name. The clock is rounded to hundredths, so 12.346 becomes 12.35.
    nlohmann::ordered_json j = {
        {"stage", o.stage},
        {"scene", o.scene},
        {"opponent", o.opponent},
        {"result", o.result},
        {"clock", std::round(o.clock * 100.0f) / 100.0f},
        {"spawned", {{"player", o.spawnedPlayer}, {"enemy", o.spawnedEnemy}}},
        {"picks", {{"soldier", o.picks[0]}, {"skill", o.picks[1]}, {"money", o.picks[2]}}},
        {"levels", {{"soldier", o.soldierLevels}, {"skill", o.skillLevels}}}};
    return j.dump();
  }
  return fmt::format("stage {} scene {} {} at {:.2f}s spawned player {} enemy {} levels soldier {} skill {}",
                     o.stage, o.scene, o.result, o.clock, o.spawnedPlayer, o.spawnedEnemy,
                     fmt::join(o.soldierLevels, ","), fmt::join(o.skillLevels, ","));
}

// Returns 0 when all went well, 2 for options that cannot go together and 1 for failures while
// setting up or playing. The cheap checks come first, so that a bad path is reported before
// content is loaded or the store is opened.
int SimCommand::Run(const std::string& dataDirOption) const {
  if (options_.campaign && (!options_.audioOut.empty() || !options_.record.empty())) {
    std::fputs("bulwark: sim --audio-out and --record take separate battles, not a --campaign\n", stderr);
    return 2;
  }
  if (!options_.trace.empty())
    if (std::string why = CannotWrite(options_.trace); !why.empty()) {
      std::fprintf(stderr, "bulwark: cannot write the trace: %s\n", why.c_str());
      return 1;
    }
  if (!options_.audioOut.empty())
    if (std::string why = CannotWrite(options_.audioOut); !why.empty()) {
      std::fprintf(stderr, "bulwark: cannot write the sound: %s\n", why.c_str());
      return 1;
    }
  // Content first: a bad file leaves the store untouched.
  if (std::string why = LoadGameContent(content::DefaultContentDir()); !why.empty()) {
    std::fprintf(stderr, "bulwark: bad content: %s\n", why.c_str());
    return 1;
  }
  // Declared outside the try block because the store has to stay open until Run returns. The
  // recorders below are declared later and are therefore destroyed before it.
  std::unique_ptr<StartupServices> services;
  try {
    services = StartupServices::Start(dataDirOption);
  } catch (const platform::StorageError& e) {
    std::fprintf(stderr, "bulwark: %s\n", e.what());
    return 1;
  }
  if (!options_.trace.empty()) {
    std::string error;
    if (!engine::Trace::Open(options_.trace, &error)) {
      std::fprintf(stderr, "bulwark: cannot write the trace: %s\n", error.c_str());
      return 1;
    }
  }
  // Has to exist before the first battle loads, since it starts recording when a scene loads. It
  // is not passed on to the batch.
  std::unique_ptr<ReplayRecorder> replay;
  if (!options_.record.empty()) {
    std::string error;
    int status = 0;
    replay = ReplayRecorder::ForSim(options_, error, status);
    if (!replay) {
      std::fprintf(stderr, "bulwark: %s\n", error.c_str());
      return status;
    }
  }
  std::unique_ptr<platform::MixRecorder> recorder;
  if (!options_.audioOut.empty()) {
    std::string error;
    recorder = platform::MixRecorder::Open(options_.audioOut, &error);
    if (!recorder) {
      std::fprintf(stderr, "bulwark: %s\n", error.c_str());
      return 1;
    }
  }
  int status = 0;
  // Flushing after each line lets a reader at the other end of a pipe see a battle as soon as it
  // is printed.
  auto print = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  try {
    if (options_.campaign) {
      Campaign campaign(options_);
      // The campaign gets the printer to report with while it runs; the summary it returns is
      // printed last.
      print(Campaign::FormatSummary(campaign.Run(print), options_.json));
    } else {
      // Every battle starts from the store as the first one found it, so their results average.
      PrepareStoreForStage(options_.stage, options_.tutorial);
      // Taken after the preparation, so the snapshot already includes the stage and the starting
      // cards.
      const StoreSnapshot before = engine::PlayerPrefs::Store().Entries();
      // A replay is watched: a battle that records one plays as if watched, so that its
      // replay is the same battle to the last detail.
      SimOptions options = options_;
      options.seen = options.seen || !options.record.empty();
      // Battle 0 finds the store just as the snapshot holds it and needs no restoring. Without the
      // restore, a later battle would start from whatever progress the one before it had stored.
      status = PlaySimBatch(options, recorder.get(), [&before](int i) {
        if (i > 0) Restore(before);
      });
    }
  } catch (const std::exception& e) {
    // Content changed under us, or a store write failed: one message, never an abort.
    engine::SceneManager::Unload();
    engine::Trace::Close();
    std::fprintf(stderr, "bulwark: %s\n", e.what());
    return 1;
  }
  engine::Trace::Close();
  // Checked after the last battle, since writing can fail at any point of the run. Such a failure
  // gives 1 even if every battle was played.
  if (recorder && !recorder->ok()) {
    std::fprintf(stderr, "bulwark: %s\n", recorder->error().c_str());
    return 1;
  }
  return status;
}

}  // namespace app
