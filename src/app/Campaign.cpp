/*
 * Plays one store through menu visits and battles in a headless application and reports every
 * battle. Run is a frame loop: it hands the frame to the menu player, the battle's player or
 * LeaveBattle, then steps the application, which moves the game on. A listener counts scene loads,
 * and a changed count makes the loop start a fresh BattleRun or a new menu visit. A battle passes
 * through `finish` once, which prints it and updates the totals and the losing streak that can end
 * the loop.
 */
#include "app/Campaign.h"

#include <fmt/format.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "app/MenuPlayer.h"
#include "app/SimPlayer.h"
#include "app/UiTap.h"
#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Presentation.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "game/battle/InGameUI.h"
#include "game/battlefield/SpawnManager.h"
#include "game/menu/LevelMap.h"
#include "game/persistence/SaveLoadManager.h"
#include "platform/headless/HeadlessBackend.h"

namespace app {

using engine::GameObject;
using game::SaveLoadManager;

namespace {

// Depth first: the whole subtree of one child is searched before its next sibling. A null parent
// gives null, so callers may pass a panel that is not set.
GameObject* FindDeep(GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  engine::Transform& t = parent->transform();
  for (int i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i)->gameObject();
    if (child.name() == name) return &child;
    if (GameObject* deeper = FindDeep(&child, name)) return deeper;
  }
  return nullptr;
}

// One battle of the campaign as it goes: recorded once, then left through the result screen
// (or, after a timeout, through the pause panel).
struct BattleRun {
  bool active = false;
  bool recorded = false;
  // LeaveBattle counts its waiting time from this frame.
  int64_t recordedFrame = 0;
  int64_t nextTap = 0;
  // The player's pick totals when the battle began; the outcome gets the difference, so 7 before
  // and 9 after is recorded as 2.
  std::array<int, 3> picksBefore{};
  BattleOutcome outcome;
};

// A decided result is not enough: its panel must also be showing, since the way out is a button on
// that panel.
bool ResultScreen(const game::InGameUI& ui) {
  return ui.levelResult != 0 && ((ui.levelCompletePanel && ui.levelCompletePanel->activeSelf()) ||
                                 (ui.levelFailPanel && ui.levelFailPanel->activeSelf()));
}

// Leaves a finished battle for the menu by its buttons: the result screen's MENU once the
// payout is stored, or PAUSE and then MENU after a timeout.
void LeaveBattle(game::InGameUI& ui, BattleRun& run, engine::InputScript& input) {
  const int64_t frame = engine::Time::frameCount();
  // Recorded at frame 1000, a battle gets its first tap attempt at frame 1150. That tap presses at
  // 1151 and releases at 1152, and the next may come at 1180.
  if (frame < run.nextTap || frame < run.recordedFrame + 150 || ui.isLoading) return;
  GameObject* target = nullptr;
  // A timeout takes two taps: the first finds the pause panel closed and goes to the pause button,
  // a later one finds the panel open and goes to its Menu button.
  if (ResultScreen(ui))
    target = FindDeep(ui.levelResult > 0 ? ui.levelCompletePanel : ui.levelFailPanel, "Menu");
  else if (ui.pausePanel && ui.pausePanel->activeInHierarchy())
    target = FindDeep(ui.pausePanel, "Menu");
  else
    target = ui.pauseButton;
  // Without a tap point nextTap stays as it was, so the search is repeated on the next frame.
  if (std::optional<engine::Vector2> p = TapPoint(target)) {
    input.Press(engine::InputTime::Frame(frame + 1), *p);
    input.Release(engine::InputTime::Frame(frame + 2), *p);
    run.nextTap = frame + 30;
  }
}

}  // namespace

CampaignSummary Campaign::Run(const std::function<void(const std::string&)>& print) {
  PrepareStoreForStage(options_.stage, options_.tutorial);
  CampaignSummary summary;
  // Read after the store is prepared, so it is the stage the campaign really starts from.
  summary.firstStage = SaveLoadManager::GetFakeLevel();

  // Time, input and random state are static and would carry over from an earlier run in this
  // process.
  engine::Time::Reset();
  engine::Input::Reset();
  engine::Random::InitState(options_.seed);
  const engine::Presentation::Scope presentation(options_.seen);
  platform::HeadlessBackend backend;
  engine::Application application(backend);
  std::unique_ptr<SimPlayer> player = MakeSimPlayer(options_.player, options_.onlyKind);
  MenuPlayer menu;
  int loads = 0, seenLoads = 0;
  // Added before the first load, so that the loop sees the menu as a new scene. It holds a
  // reference to the local `loads` and must be removed before Run returns.
  const auto listener = engine::SceneManager::sceneLoaded().AddListener([&loads](engine::Scene&) { ++loads; });
  engine::SceneManager::LoadImmediately(content::kMenuScene);

  BattleRun run;
  int wonStages = 0, lostInARow = 0, lostStage = 0;
  int64_t sceneFrames = 0;
  // A battle lasts at most the time limit plus its result screen; a menu visit far less.
  const int64_t sceneFrameLimit = static_cast<int64_t>((options_.maxSeconds + 60.0f) * 60.0f);
  // Everything but "victory" counts as a loss, "timeout" and "left" included.
  auto finish = [&](BattleOutcome o) {
    ReadCardLevels(o);
    print(FormatOutcome(o, options_.json));
    ++summary.battles;
    if (o.result == "victory") {
      ++summary.wins;
      ++wonStages;
      lostInARow = 0;
    } else {
      ++summary.losses;
      // The streak belongs to one stage: two losses on stage 4 and then one on stage 5 give 1, not
      // 3. A win sets it back to 0.
      lostInARow = o.stage == lostStage ? lostInARow + 1 : 1;
      lostStage = o.stage;
    }
  };

  while (wonStages < options_.stages && lostInARow < 3) {
    engine::Scene* scene = engine::SceneManager::activeScene();
    if (!scene) break;
    if (loads != seenLoads) {
      seenLoads = loads;
      sceneFrames = 0;
      // The scene changed before the battle had a result, so it is closed here with the last clock
      // seen; the reset below would lose it.
      if (run.active && !run.recorded) {
        run.outcome.result = "left";
        finish(run.outcome);
      }
      run = BattleRun{};
      if (scene->buildIndex() == content::kMenuScene) {
        menu.BeginVisit(*scene);
      } else if (scene->FindObjectOfType<game::InGameUI>()) {
        run.active = true;
        run.outcome.stage = SaveLoadManager::GetCurrentPlayedLevel();
        run.outcome.scene = scene->buildIndex();
        run.outcome.opponent = SaveLoadManager::GetFakeLevel();
        if (player) run.picksBefore = player->picks();
      }
    }
    // Counts frames since the last scene load. With maxSeconds at 600 the limit is (600 + 60) * 60
    // = 39600 frames; passing it ends the campaign without marking it as stalled.
    if (++sceneFrames > sceneFrameLimit) {
      std::fprintf(stderr, "bulwark: the campaign is stuck in scene %d\n", scene->buildIndex());
      break;
    }
    engine::InputScript& input = backend.inputScript();
    auto* ui = run.active ? scene->FindObjectOfType<game::InGameUI>() : nullptr;
    if (scene->buildIndex() == content::kMenuScene) {
      menu.OnFrame(input);
    } else if (ui && !run.recorded) {
      // Copied on each frame until the battle is recorded, so a battle that is left early still
      // has its clock.
      run.outcome.clock = ui->currentTime;
      // A battle already decided is not a timeout, even when its clock is past the limit and its
      // panel has yet to show.
      const bool timedOut = ui->levelResult == 0 && ui->currentTime >= options_.maxSeconds;
      if (ResultScreen(*ui) || timedOut) {
        run.outcome.result = timedOut ? "timeout" : ui->levelResult > 0 ? "victory" : "defeat";
        if (auto* spawner = scene->FindObjectOfType<game::SpawnManager>()) {
          run.outcome.spawnedPlayer = static_cast<int>(spawner->poseData(true).size());
          run.outcome.spawnedEnemy = static_cast<int>(spawner->poseData(false).size());
        }
        if (player)
          for (size_t i = 0; i < 3; ++i) run.outcome.picks[i] = player->picks()[i] - run.picksBefore[i];
        // From the next frame on the player gets no more turns and LeaveBattle takes over.
        run.recorded = true;
        run.recordedFrame = engine::Time::frameCount();
        finish(run.outcome);
      } else if (player) {
        player->OnFrame(*scene, input);
      }
    } else if (ui) {
      LeaveBattle(*ui, run, input);
    }
    application.Step();
  }
  engine::SceneManager::sceneLoaded().RemoveListener(listener);
  engine::SceneManager::Unload();
  summary.reached = SaveLoadManager::GetFakeLevel();
  // True only for three losses in a row on one stage; a missing scene or the frame limit also ends
  // the loop but leaves this false.
  summary.stalled = lostInARow >= 3;
  return summary;
}

std::string Campaign::FormatSummary(const CampaignSummary& s, bool json) {
  if (json) {
    nlohmann::ordered_json j = {{"summary",
                                 {{"first", s.firstStage},
                                  {"reached", s.reached},
                                  {"battles", s.battles},
                                  {"wins", s.wins},
                                  {"losses", s.losses},
                                  {"stalled", s.stalled}}}};
    return j.dump();
  }
  return fmt::format("campaign from stage {} reached stage {} in {} battles: {} won, {} lost{}", s.firstStage,
                     s.reached, s.battles, s.wins, s.losses, s.stalled ? " (stopped: one stage lost 3 times)" : "");
}

}  // namespace app
