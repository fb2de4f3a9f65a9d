/*
 * Steps an application on the headless backend and checks that scripted input reaches Input in the
 * frame it was written for. Input and Time are global, so both are reset before the test and again
 * after it.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "platform/headless/HeadlessBackend.h"

using namespace engine;

namespace {

TEST(HeadlessBackendTest, PlaysItsInputScriptInTheInputPhase) {
  Time::Reset();
  Input::Reset();
  platform::HeadlessBackend backend;
  InputScript script;
  script.Tap(InputTime::Frame(2), {50, 60}).KeyPress(InputTime::Frame(3), KeyCode::Escape);
  backend.Play(std::move(script));
  Application app(backend);  // no scene: the loop still polls input

  // Frame 1 has no input, the tap goes down in frame 2 and up in frame 3 together with Escape, and
  // frame 4 is quiet.
  app.Step();
  EXPECT_FALSE(Input::GetMouseButton(0));
  app.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(50, 60));
  app.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  app.Step();
  EXPECT_FALSE(Input::anyKey() || Input::anyKeyDown() || Input::GetMouseButtonUp(0));
  EXPECT_TRUE(backend.inputScript().finished());
  Input::Reset();
  Time::Reset();
}

}  // namespace
