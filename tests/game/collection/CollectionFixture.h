#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/CollectionScreenBuilder.h"
#include "content/GameScenes.h"
#include "content/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "game/collection/CardBehaviour.h"
#include "game/collection/CardPanel.h"
#include "game/collection/CardsHandler.h"
#include "game/collection/InfoPanel.h"
#include "support/DiskStore.h"
#include "support/EngineFixture.h"

namespace testing_support {

// The collection screen from the real content in a small menu-like scene, over a real
// SQLite store. Relaunch() reopens the store and builds a fresh scene, as a restarted game would.
class CollectionFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Random::InitState(7);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    disk_.Close();
  }

  // Builds the canvas, the opener and the screen, runs the first frame and opens the screen.
  game::CardsHandler& Build(bool open = true) {
    engine::GameObject& canvas = scene().CreateGameObject("Menu");
    canvas.setLayer(5);
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = engine::Vector2(3000.0f, 1440.0f);
    opener_ = &content::UiKit(scene()).TextButton("Cards", canvas, {{0.5f, 0.0f}, {0, 250}, {1300, 380}}, "CARDS", 150,
                                                  content::palette::kBlue);
    root_ = &content::BuildCollectionScreen(scene(), canvas, *opener_, content::DefaultContentDir());
    Step();
    if (open) opener_->Press();
    handler_ = root_->GetComponent<game::CardsHandler>();
    return *handler_;
  }
  game::CardsHandler& Relaunch() {
    engine::SceneManager::LoadImmediately(0);
    disk_.Reopen();
    return Build();
  }

  game::CardsHandler& h() { return *handler_; }
  game::Card& card(int id) { return *h().cards->GetCard(id); }
  game::CardBehaviour& tile(int id) { return *h().spawnedCards[static_cast<size_t>(id)]; }
  game::CardPanel& panel() { return *game::CardPanel::GetInstance(); }
  game::InfoPanel& info() { return *game::InfoPanel::GetInstance(); }
  std::string Stored(const char* key) { return engine::PlayerPrefs::GetString(key); }
  // Steps frames of 1/60 s until `seconds` of game time have passed.
  void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
  // Buys a pack and takes it all the way through the reveal.
  void BuyAndCollect(int count) {
    h().BuyCards(count);
    Run(0.2 + 0.05 * count);
    h().CloseBoughtCardPanel();
    Run(0.5);
  }

  DiskStore disk_;
  engine::Button* opener_ = nullptr;
  engine::GameObject* root_ = nullptr;
  game::CardsHandler* handler_ = nullptr;
};

}  // namespace testing_support
