/*
 * Plays scripted and directly queued input into the engine and checks what game code can read on
 * each frame. Events wait in a queue and are applied as frames are stepped, so a press and its
 * release show up on separate frames even when they were queued together. A recorder component
 * samples the state from its own Update, while other tests read it after the step. Frame numbers
 * start at 1 with the first step, and the scripts count by them.
 */
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "engine/input/InputScript.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// What game code sees of the primary button and the pointer in its Update.
struct Seen {
  bool down, held, up;
  Vector2 position;
  float axisX, axisY;
};

class InputRecorder : public Component {
 public:
  std::vector<Seen> frames;
  // Sampling here, not after the step, shows the state at the moment game code would use it.
  void Update() override {
    frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
                      Vector2(Input::mousePosition()), Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")});
  }
};

class InputTest : public testing_support::EngineFixture {
 protected:
  InputRecorder& Recorder() { return scene().CreateGameObject("recorder").AddComponent<InputRecorder>(); }
};

TEST_F(InputTest, ScriptedPressHoldAndReleaseLandOnTheirFrames) {
  InputRecorder& rec = Recorder();
  inputScript()
      .Press(InputTime::Frame(3), {100, 200})
      .Move(InputTime::Frame(4), {130, 180})
      .Release(InputTime::Frame(6), {130, 180});
  Step(7);

  struct Expected {
    bool down, held, up;
    Vector2 position;
    float axisX, axisY;
  };
  // The axes give pixels moved times a tenth: x from 100 to 130 is 3, and y from 200 to 180 is -2.
  // They return to 0 on the next frame without motion, while the position stays.
  const Expected expected[] = {
      {false, false, false, {0, 0}, 0, 0},      // frame 1
      {false, false, false, {0, 0}, 0, 0},      // 2
      {true, true, false, {100, 200}, 0, 0},    // 3: pressed where the script says, no jump in the axes
      {false, true, false, {130, 180}, 3, -2},  // 4: dragged 30 px right, 20 px down
      {false, true, false, {130, 180}, 0, 0},   // 5
      {false, false, true, {130, 180}, 0, 0},   // 6: released
      {false, false, false, {130, 180}, 0, 0},  // 7
  };
  // Must stop the test on a mismatch, because the loop below indexes both lists by the expected
  // length.
  ASSERT_EQ(rec.frames.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Seen& s = rec.frames[i];
    const Expected& e = expected[i];
    SCOPED_TRACE(testing::Message() << "frame " << i + 1);
    EXPECT_EQ(s.down, e.down);
    EXPECT_EQ(s.held, e.held);
    EXPECT_EQ(s.up, e.up);
    EXPECT_EQ(s.position, e.position);
    EXPECT_FLOAT_EQ(s.axisX, e.axisX);
    EXPECT_FLOAT_EQ(s.axisY, e.axisY);
  }
  EXPECT_TRUE(inputScript().finished());
}

TEST_F(InputTest, PressAndReleaseWithinOneFrameAreSeenOnTwoFrames) {
  InputRecorder& rec = Recorder();
  // A fast click between two frames, and a key tapped just as fast.
  InputEvents::PointerDown({10, 10});
  // Applied in the same frame, this release would hide the press from code that asks whether the
  // button is held, so it waits for the next one.
  InputEvents::PointerUp({10, 10});
  InputEvents::KeyDown(KeyCode::Space);
  InputEvents::KeyUp(KeyCode::Space);
  Step();
  EXPECT_TRUE(rec.frames.back().down && rec.frames.back().held);
  EXPECT_FALSE(rec.frames.back().up);
  // The key events queued behind the release wait with it, keeping their order.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  Step();
  EXPECT_TRUE(rec.frames.back().up);
  EXPECT_FALSE(rec.frames.back().down || rec.frames.back().held);
  // The key press comes through together with the pointer's release, but the key's own release has
  // to wait one frame more.
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space) && Input::GetKey(KeyCode::Space));
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Step();
  // The down and up flags last a single frame, so a step with no events clears them.
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space) || Input::anyKey() || Input::anyKeyDown());
  EXPECT_EQ(InputEvents::pending(), 0u);
}

TEST_F(InputTest, KeysScriptedByGameTimeArePressedOnceAndHeldUntilReleased) {
  // 0.5 s of 1/60 s frames is frame 30; held for a quarter of a second more.
  inputScript()
      .KeyPress(InputTime::Seconds(0.5), KeyCode::C, 0.25)
      .KeyPress(InputTime::Frame(2), KeyCode::F1);
  int downs = 0, ups = 0, heldFrames = 0;
  int64_t downFrame = -1, upFrame = -1;
  for (int i = 0; i < 60; ++i) {
    Step();
    if (Input::GetKeyDown(KeyCode::C)) ++downs, downFrame = Time::frameCount();
    if (Input::GetKeyUp(KeyCode::C)) ++ups, upFrame = Time::frameCount();
    if (Input::GetKey(KeyCode::C)) ++heldFrames;
    // A key press scripted without a hold time is released on the very next frame.
    if (Time::frameCount() == 2) EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
    if (Time::frameCount() == 3) EXPECT_TRUE(Input::GetKeyUp(KeyCode::F1));
  }
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(downFrame, 30);
  // The release is due at 0.5 + 0.25 = 0.75 s, which is frame 45.
  EXPECT_EQ(upFrame, 45);
  // Held on frames 30 to 44; on frame 45 the key already counts as up.
  EXPECT_EQ(heldFrames, 15);
}

TEST_F(InputTest, DragPressesMovesAndReleasesOverItsSteps) {
  // Four steps take six frames: the press on 1, the moves on 2 to 5 and the release on 6.
  inputScript().Drag(InputTime::Frame(1), {0, 0}, {40, 20}, 4);
  float travelled = 0;
  for (int i = 0; i < 6; ++i) {
    Step();
    travelled += Input::GetAxis("Mouse X");
    if (Time::frameCount() == 1) EXPECT_TRUE(Input::GetMouseButtonDown(0));
    if (Time::frameCount() >= 2 && Time::frameCount() <= 5) EXPECT_TRUE(Input::GetMouseButton(0));
    if (Time::frameCount() == 6) EXPECT_TRUE(Input::GetMouseButtonUp(0));
  }
  // Summing the axis over the frames gives the whole 40 px however the steps divide it, and the
  // press adds no jump.
  EXPECT_FLOAT_EQ(travelled, 40 * Input::kMouseAxisScale);
  EXPECT_EQ(Vector2(Input::mousePosition()), Vector2(40, 20));
  // Dragging the mouse leaves the separate Horizontal axis at rest.
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST(KeyCodeTest, NamesRoundTrip) {
  struct Case {
    const char* name;
    KeyCode key;
  } cases[] = {{"C", KeyCode::C},
               {"Space", KeyCode::Space},
               {"Escape", KeyCode::Escape},
               {"F1", KeyCode::F1},
               {"F12", KeyCode::F12},
               {"Alpha3", KeyCode::Alpha3},
               {"LeftShift", KeyCode::LeftShift}};
  for (const Case& c : cases) {
    EXPECT_EQ(KeyCodeFromName(c.name), c.key) << c.name;
    EXPECT_EQ(KeyCodeName(c.key), c.name);
  }
  // Lookup also takes lower case and a bare digit, though the name given back is the full one; an
  // unknown name yields None.
  EXPECT_EQ(KeyCodeFromName("c"), KeyCode::C);
  EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
  EXPECT_EQ(KeyCodeFromName("Hyper"), KeyCode::None);
}

}  // namespace
