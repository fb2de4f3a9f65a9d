#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "content/GameScenes.h"
#include "engine/core/Random.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/RecordingAnalyticsSink.h"
#include "game/battle/InGameUI.h"
#include "game/persistence/SaveLoadManager.h"
#include "support/EngineFixture.h"

namespace testing_support {

// The game's real scenes over a store in memory, with analytics recorded. LoadBattle builds
// a battle scene from the real content as the menu would have launched it.
class BattleFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::PlayerPrefs::SetStore(&store_);
    engine::AnalyticsClient::SetSink(&analytics_);
    engine::Random::InitState(1);
    engine::SceneManager::ClearRegistry();
    content::RegisterGameScenes(content::DefaultContentDir());
  }
  void TearDown() override {
    EngineFixture::TearDown();
    engine::AnalyticsClient::SetSink(nullptr);
    engine::PlayerPrefs::SetStore(nullptr);
    engine::Screen::SetSize(540, 960);
  }

  // Loads battle scene `index` (2..9) with the store saying it is the one to play, and runs
  // its first frame (start-up).
  game::InGameUI& LoadBattle(int index = 2) {
    game::SaveLoadManager::SetLastPlayedLevel(index);
    engine::SceneManager::LoadImmediately(index);
    Step();
    return *scene().FindObjectOfType<game::InGameUI>();
  }
  // Steps frames of 1/60 s until `seconds` of game time have passed.
  void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

  engine::MemoryPreferenceStore store_;
  engine::RecordingAnalyticsSink analytics_;
};

}  // namespace testing_support
