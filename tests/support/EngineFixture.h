#pragma once
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"

namespace testing_support {

// Frames of exactly 1/60 s, as in the headless runner, with input from a script
// (empty unless a test fills it).
class FixedStepBackend : public engine::Backend {
 public:
  double BeginFrame() override { return 1.0 / 60.0; }
  void PollInput() override { script.Poll(); }
  engine::InputScript script;
};

// A loaded, empty scene and a loop that steps it.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Time::Reset();
    engine::Input::Reset();
    engine::SceneManager::ClearRegistry();
    engine::SceneManager::Register(0, "test", [](engine::Scene&) {});
    scene_ = &engine::SceneManager::LoadImmediately(0);
  }
  void TearDown() override {
    engine::SceneManager::Unload();
    engine::SceneManager::ClearRegistry();
    engine::Time::Reset();
    engine::Input::Reset();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) app_.Step();
  }
  engine::Scene& scene() { return *engine::SceneManager::activeScene(); }
  engine::InputScript& inputScript() { return backend_.script; }

  FixedStepBackend backend_;
  engine::Application app_{backend_};
  engine::Scene* scene_ = nullptr;
};

}  // namespace testing_support
