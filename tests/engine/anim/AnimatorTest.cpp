/*
 * Drives animators built from small JSON controllers through fixed frames and checks their states,
 * clocks and events. Most tests build an object with an event log and an animator, set parameters,
 * step the scene and then read the state name or the recorded events. Frames last 1/60 s before
 * time scaling, and the step counts and expected times are worked out from that. The later tests
 * load the shipped soldier controller and check the messages for malformed ones.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"
#include "support/ContentDir.h"

using namespace engine;

namespace {

std::string DataFile(const std::string& name) { return testing_support::ContentDir() + "/" + name; }

// Records the animation events its object receives, with the frame they arrived on.
class EventLog : public Component {
 public:
  // Optional list shared by several logs; it shows the order of events across objects, which the
  // separate lists can't.
  std::vector<std::string>* shared = nullptr;
  std::vector<std::string> names;
  std::vector<int64_t> frames;
  std::function<void(std::string_view)> onEvent;
  bool OnMessage(std::string_view name) override {
    names.emplace_back(name);
    frames.push_back(Time::frameCount());
    if (shared) shared->push_back(gameObject().name() + ":" + std::string(name));
    // Runs after the event is recorded, so a handler that switches states or animators still
    // leaves its own event in the log.
    if (onEvent) onEvent(name);
    return true;
  }
};

class AnimatorTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Unknown-parameter warnings are part of some tests; keep them off the console.
    Log::SetSink([](LogLevel, std::string_view, void*) {}, nullptr);
  }
  // Takes the silent sink away again before the base fixture shuts down, in the reverse order of
  // SetUp().
  void TearDown() override {
    Log::SetSink(nullptr, nullptr);
    EngineFixture::TearDown();
  }

  // Puts the log on the same object as the animator so that it receives the animator's events.
  // Each call points log_ at the newest log, so a test with several animators must keep its own
  // reference to the earlier ones.
  Animator& Make(const std::string& json, const std::string& name = "unit") {
    GameObject& go = scene().CreateGameObject(name);
    log_ = &go.AddComponent<EventLog>();
    Animator& a = go.AddComponent<Animator>();
    a.setController(AnimatorController::Parse(json, name + ".json"));
    return a;
  }

  EventLog* log_ = nullptr;
};

// Both arguments are pasted in as raw JSON. The transition has no exit time, so the condition
// alone decides when "idle" is left.
std::string OneTransition(const std::string& parameters, const std::string& condition) {
  return R"({"parameters": [)" + parameters + R"(],
    "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "target", "length": 1, "loop": true}],
    "transitions": [{"from": "idle", "to": "target", "conditions": [)" + condition + "]}]}";
}

TEST_F(AnimatorTest, TransitionsFollowBoolIntAndTriggerConditions) {
  struct Case {
    const char* what;
    std::string parameters, condition;
    // `miss` leaves the condition false, at its boundary value where the mode has one, and `hit`
    // makes it true.
    std::function<void(Animator&)> miss, hit;
  };
  const std::string boolParam = R"({"name": "run", "type": "bool"})";
  const std::string intParam = R"({"name": "level", "type": "int", "default": 1})";
  const std::string trigger = R"({"name": "jump", "type": "trigger"})";
  std::vector<Case> cases = {
      {"bool equals true", boolParam, R"({"parameter": "run", "value": true})",
       [](Animator& a) { a.SetBool("run", false); }, [](Animator& a) { a.SetBool("run", true); }},
      {"bool equals false", boolParam, R"({"parameter": "run", "value": false})",
       [](Animator& a) { a.SetBool("run", true); }, [](Animator& a) { a.SetBool("run", false); }},
      {"int equals", intParam, R"({"parameter": "level", "value": 4})",
       [](Animator& a) { a.SetInteger("level", 3); }, [](Animator& a) { a.SetInteger("level", 4); }},
      {"int greater", intParam, R"({"parameter": "level", "mode": "greater", "value": 2})",
       [](Animator& a) { a.SetInteger("level", 2); }, [](Animator& a) { a.SetInteger("level", 3); }},
      {"int less", intParam, R"({"parameter": "level", "mode": "less", "value": 0})",
       [](Animator& a) { a.SetInteger("level", 0); }, [](Animator& a) { a.SetInteger("level", -1); }},
      {"int not equal", intParam, R"({"parameter": "level", "mode": "notEqual", "value": 1})",
       [](Animator& a) { a.SetInteger("level", 1); }, [](Animator& a) { a.SetInteger("level", 7); }},
      {"trigger set", trigger, R"({"parameter": "jump"})", [](Animator& a) { a.ResetTrigger("jump"); },
       [](Animator& a) { a.SetTrigger("jump"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animator& a = Make(OneTransition(c.parameters, c.condition));
    c.miss(a);
    // Five frames show that the near miss never fires; after the hit a single frame must be
    // enough.
    Step(5);
    EXPECT_EQ(a.currentStateName(), "idle");
    c.hit(a);
    Step();
    EXPECT_EQ(a.currentStateName(), "target");
    scene().Destroy(a.gameObject());
  }
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionConsumesIt) {
  Animator& a = Make(R"({
    "parameters": [{"name": "ready", "type": "bool"}, {"name": "fire", "type": "trigger"}],
    "states": [{"name": "wait", "length": 1, "loop": true}, {"name": "aim", "length": 1, "loop": true},
               {"name": "shoot", "length": 1, "loop": true}],
    "transitions": [{"from": "wait", "to": "aim", "conditions": [{"parameter": "ready", "value": true}]},
                    {"from": "aim", "to": "shoot", "conditions": [{"parameter": "fire"}]}]})");
  a.SetTrigger("fire");
  Step(30);  // no transition out of "wait" tests the trigger, so it is still waiting
  EXPECT_EQ(a.currentStateName(), "wait");
  EXPECT_TRUE(a.IsTriggerSet("fire"));
  a.SetBool("ready", true);
  // One transition is taken per frame here: this step goes from "wait" to "aim" and leaves the
  // trigger set, and the next one spends it going from "aim" to "shoot".
  Step();
  EXPECT_EQ(a.currentStateName(), "aim");
  Step();
  EXPECT_EQ(a.currentStateName(), "shoot");
  EXPECT_FALSE(a.IsTriggerSet("fire"));

  // A reset trigger is gone before anything can take it.
  a.Play("aim");
  a.SetTrigger("fire");
  // "aim" would leave on this trigger in the next frame, so staying there shows that the reset
  // took it back.
  a.ResetTrigger("fire");
  Step(5);
  EXPECT_EQ(a.currentStateName(), "aim");
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndSkipTheirOwnTarget) {
  Animator& a = Make(R"({
    "parameters": [{"name": "hurt", "type": "bool"}, {"name": "run", "type": "bool"}],
    "states": [{"name": "idle", "length": 1, "loop": true}, {"name": "run", "length": 1, "loop": true},
               {"name": "stun", "length": 0.1, "loop": true, "events": [{"name": "Dazed", "time": 0}]}],
    "transitions": [{"from": "idle", "to": "run", "conditions": [{"parameter": "run", "value": true}]},
                    {"from": "any", "to": "stun", "conditions": [{"parameter": "hurt", "value": true}]}]})");
  a.SetBool("run", true);
  a.SetBool("hurt", true);
  // Both transitions out of "idle" are open in this frame. The "any" one is listed last and still
  // wins.
  Step();
  EXPECT_EQ(a.currentStateName(), "stun");
  // Holding "hurt" must not restart the state every frame: the loop runs on through its events.
  Step(60);
  EXPECT_EQ(a.currentStateName(), "stun");
  // Normalized time keeps counting across loops: 60 frames are 1 s, or about ten loops of 0.1 s. A
  // state restarted every frame would stay near zero.
  EXPECT_GT(a.normalizedTime(), 9.0f);
  EXPECT_GE(log_->names.size(), 9u);
}

TEST_F(AnimatorTest, ExitTimeEndsAOneShotAndBlendsIntoTheNext) {
  Animator& a = Make(R"({
    "states": [{"name": "drop", "length": 0.5}, {"name": "idle", "length": 1, "loop": true}],
    "transitions": [{"from": "drop", "to": "idle", "exitTime": 1.0, "blend": 0.1}]})");
  Step(29);  // 29/60 s of a 0.5 s clip
  EXPECT_EQ(a.currentStateName(), "drop");
  EXPECT_LT(a.normalizedTime(), 1.0f);
  // The exit point of 0.5 s is frame 30, so the second step carries the clock past it whichever
  // way frame 30 rounds.
  Step(2);
  EXPECT_EQ(a.currentStateName(), "idle");
  EXPECT_TRUE(a.isInTransition());
  EXPECT_EQ(a.previousStateName(), "drop");
  EXPECT_LT(a.blendWeight(), 1.0f);
  // The blend of 0.1 s takes six frames, so seven more are enough to finish it.
  Step(7);
  EXPECT_FALSE(a.isInTransition());
  EXPECT_EQ(a.blendWeight(), 1.0f);
}

TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopComesRoundEachLoop) {
  Animator& a = Make(R"({
    "parameters": [{"name": "done", "type": "bool"}],
    "states": [{"name": "swing", "length": 1, "loop": true}, {"name": "rest", "length": 1, "loop": true}],
    "transitions": [{"from": "swing", "to": "rest", "exitTime": 0.5,
                     "conditions": [{"parameter": "done", "value": true}]}]})");
  Step(42);  // 0.7 of the first loop: past the exit point while "done" was false
  a.SetBool("done", true);
  // An exit time below one counts at the moment the clock crosses it. The condition came true too
  // late for this loop, so it has to wait for the crossing in the next one.
  Step(12);  // up to 0.9: no new crossing of 0.5 yet
  EXPECT_EQ(a.currentStateName(), "swing");
  Step(40);  // 1.57: crossed 1.5
  EXPECT_EQ(a.currentStateName(), "rest");
}

// Crossings of an event at `at` within clip time [0, t) of a loop of `length`.
int64_t CrossingsUpTo(double t, double at, double length) {
  // With an event at 0.26 in a 0.5 s loop, t = 1.0 gives 0.74 / 0.5 = 1.48, rounded up to 2: the
  // crossings at 0.26 and 0.76. An event exactly at t is not counted yet.
  return t > at ? static_cast<int64_t>(std::ceil((t - at) / length)) : 0;
}

TEST_F(AnimatorTest, EventsFireOncePerCrossingAtAnyTimeScale) {
  struct Case {
    float timeScale, length, eventTime;
    int frames;
  };
  // The last two fire several times within every frame (a 0.05 s frame over a 0.02 s clip).
  // Event times stay off frame boundaries so the float clock read back cannot round across one.
  const Case cases[] = {{1.0f, 0.5f, 0.26f, 120}, {1.0f, 0.3f, 0.01f, 90},   {3.0f, 0.5f, 0.49f, 60},
                        {3.0f, 0.02f, 0.005f, 30}, {3.0f, 0.03f, 0.001f, 30}, {0.5f, 0.01f, 0.003f, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " length " << c.length << " at " << c.eventTime);
    Time::setTimeScale(c.timeScale);
    Animator& a = Make(R"({"states": [{"name": "loop", "length": )" + std::to_string(c.length) +
                       R"(, "loop": true, "events": [{"name": "Tick", "time": )" + std::to_string(c.eventTime) +
                       "}]}]}");
    bool severalInAFrame = false;
    for (int f = 0; f < c.frames; ++f) {
      size_t before = log_->names.size();
      Step();
      severalInAFrame |= log_->names.size() - before >= 2;
      // Compares the running total with the animator's own clock after every frame, so a lost or
      // doubled event shows up in the frame where it happens instead of cancelling out by the end.
      ASSERT_EQ(static_cast<int64_t>(log_->names.size()), CrossingsUpTo(a.stateTime(), c.eventTime, c.length))
          << "frame " << f;
    }
    // Two events can share a frame only if the frame is longer than the clip: at scale 3 a frame
    // is 0.05 s, longer than a 0.02 s clip, while at scale 0.5 it is about 0.0083 s, shorter than
    // a 0.01 s one.
    EXPECT_EQ(severalInAFrame, c.timeScale / 60.0f > c.length);
    scene().Destroy(a.gameObject());
    Step();
  }
}

TEST_F(AnimatorTest, EventsInterleaveInTimeOrderAcrossLoopWraps) {
  Time::setTimeScale(3.0f);  // frames of 0.05 s over a 0.04 s clip
  Make(R"({"states": [{"name": "s", "length": 0.04, "loop": true,
           "events": [{"name": "B", "time": 0.03}, {"name": "A", "time": 0.01}]}]})");
  Step(2);  // clip time 0.1: A .01, B .03, A .05, B .07, A .09
  // The controller lists B before A, so this order comes from the event times, not from the
  // listing, and it holds through both loop wraps inside the two frames.
  EXPECT_EQ(log_->names, (std::vector<std::string>{"A", "B", "A", "B", "A"}));
}

TEST_F(AnimatorTest, SwitchedOffAnimatorNeitherAdvancesNorFires) {
  Animator& a = Make(R"({"states": [{"name": "s", "length": 0.1, "loop": true,
                          "events": [{"name": "Tick", "time": 0.05}]}]})");
  Step(6);
  const float time = a.stateTime();
  const size_t fired = log_->names.size();
  // If nothing had fired by now, the unchanged counts below would prove nothing.
  ASSERT_GT(fired, 0u);

  a.setEnabled(false);
  Step(30);
  EXPECT_EQ(a.stateTime(), time);
  EXPECT_EQ(log_->names.size(), fired);

  a.setEnabled(true);
  // The component is enabled again here, so the inactive object alone has to hold the clock.
  a.gameObject().SetActive(false);
  Step(30);
  EXPECT_EQ(a.stateTime(), time);
  EXPECT_EQ(log_->names.size(), fired);

  a.gameObject().SetActive(true);
  // Six frames cover the whole 0.1 s loop, so the event comes round again wherever the clock
  // stopped.
  Step(6);
  EXPECT_GT(a.stateTime(), time);
  EXPECT_GT(log_->names.size(), fired);
}

// An animator switched off or on by an earlier one's event handler, itself or through its
// object's parent, is skipped or advanced in that same pass as it stands when its turn comes.
TEST_F(AnimatorTest, AnAnimatorSwitchedByAnEarlierOnesHandlerRunsAsItStandsAtItsTurn) {
  const std::string json = R"({"states": [{"name": "s", "length": 0.05, "loop": true,
                                "events": [{"name": "E", "time": 0.0}]}]})";
  Animator& first = Make(json, "first");
  // Kept now because the next Make() points log_ at the second animator's log.
  EventLog& firstLog = *log_;
  GameObject& holder = scene().CreateGameObject("holder");
  Animator& later = Make(json, "later");
  // Hanging the second animator under the holder lets the last two switches reach it through its
  // parent, without touching the animator itself.
  later.transform().SetParent(&holder.transform());
  Step();
  // The order matters: each "on" entry undoes the "off" entry before it, so every switch really
  // changes something.
  const std::vector<std::pair<const char*, std::function<void()>>> switches = {
      {"disabled", [&] { later.setEnabled(false); }},
      {"enabled", [&] { later.setEnabled(true); }},
      {"parent deactivated", [&] { holder.SetActive(false); }},
      {"parent activated", [&] { holder.SetActive(true); }},
  };
  for (const auto& sw : switches) {
    float before = 0.0f;
    firstLog.onEvent = [&](std::string_view) {
      sw.second();
      // Taken in the middle of the pass, after the switch. State time runs on across loops, so a
      // larger value after the step means that the second animator still advanced in this same
      // pass.
      before = later.stateTime();  // its turn in this pass is still to come
      firstLog.onEvent = nullptr;
    };
    while (firstLog.onEvent) Step();
    // Both sides must agree: after a switch off the clock stands still and the animator is
    // inactive, and after a switch on it moves and the animator is active.
    EXPECT_EQ(later.stateTime() > before, later.isActiveAndEnabled()) << sw.first;
  }
  EXPECT_TRUE(first.isActiveAndEnabled());
}

TEST_F(AnimatorTest, HandlerThatSwitchesStateStopsTheOldStatesRemainingEvents) {
  Time::setTimeScale(3.0f);
  Animator& a = Make(R"({"states": [{"name": "s", "length": 0.01, "loop": true,
                          "events": [{"name": "Tick", "time": 0.0}]}, {"name": "calm", "length": 1}]})");
  log_->onEvent = [&a](std::string_view) { a.Play("calm"); };
  // A scaled frame of 0.05 s spans five loops of the 0.01 s clip, so several ticks are due in the
  // first frame. The handler leaves the state at the first one and the rest must be dropped;
  // "calm" has no events of its own.
  Step(3);
  EXPECT_EQ(log_->names.size(), 1u);
  EXPECT_EQ(a.currentStateName(), "calm");
}

TEST_F(AnimatorTest, AnimatorsAdvanceInTheOrderTheyWoke) {
  std::vector<std::string> order;
  const std::string json = R"({"states": [{"name": "s", "length": 0.05, "loop": true,
                                "events": [{"name": "E", "time": 0.0}]}]})";
  // The names are out of alphabetical order, so sorting by name can't pass for waking order.
  for (const char* name : {"c", "a", "b"}) {
    Make(json, name);
    log_->shared = &order;
  }
  // An event at time 0 fires in the first frame, so one step gives exactly one entry per animator.
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"c:E", "a:E", "b:E"}));
  EXPECT_EQ(scene().System<AnimatorSystem>().animatorCount(), 3u);
}

TEST_F(AnimatorTest, SoldierControllerRunsItsAttackLoopDropsAndCelebrates) {
  GameObject& go = scene().CreateGameObject("soldier");
  EventLog& events = go.AddComponent<EventLog>();
  Animator& a = go.AddComponent<Animator>();
  a.setController(AnimatorController::Load(DataFile("animators/soldier.json")));
  // Loading the same path again returns the same controller object, so animators share it instead
  // of parsing the file twice.
  EXPECT_EQ(AnimatorController::Load(DataFile("animators/soldier.json")).get(), a.controller());
  EXPECT_EQ(a.currentStateName(), "idle");

  a.SetBool("Attack", true);
  Step();
  EXPECT_EQ(a.currentStateName(), "attack_rifle");
  Step(110);  // 1.83 s of a 0.8 s loop with its event at 0.4: at 0.4 and 1.2
  // The first step only entered the state; the next event would come at 2.0 s, after the steps
  // end.
  EXPECT_EQ(std::count(events.names.begin(), events.names.end(), "AttackEvent"), 2);

  a.SetBool("Attack", false);
  a.SetBool("Down", true);
  Step(2);
  EXPECT_EQ(a.currentStateName(), "drop");
  Step(40);
  // The count covers the whole recording, so "DownEvent" must have come once and not again in the
  // 42 frames since "Down" was set.
  EXPECT_EQ(std::count(events.names.begin(), events.names.end(), "DownEvent"), 1);

  a.SetTrigger("Win");
  Step();
  EXPECT_EQ(a.currentStateName(), "win");
  // "win" must hold against a parameter set afterwards, for a full second.
  a.SetBool("Climb", true);
  Step(60);
  EXPECT_EQ(a.currentStateName(), "win");
}

TEST_F(AnimatorTest, ControllerErrorsNameTheFileAndField) {
  struct Case {
    const char* json;
    const char* message;
  };
  // The expected texts give the file, the path to the field with its array index, and the
  // complaint. The file name is just the second argument of Parse(), so no such file has to exist.
  const Case cases[] = {
      {R"({"states": []})", "bad.json: states: a controller needs at least one state"},
      {R"({"states": [{"name": "a"}]})", "bad.json: states[0].length: missing"},
      {R"({"states": [{"name": "a", "length": "long"}]})", "bad.json: states[0].length: expected a number"},
      {R"({"states": [{"name": "a", "length": 1, "lenght": 2}]})", "bad.json: states[0].lenght: unknown field"},
      {R"({"states": [{"name": "a", "length": 1, "events": [{"name": "E", "time": 2}]}]})",
       "bad.json: states[0].events[0].time: must lie within the clip"},
      {R"({"states": [{"name": "a", "length": 1}], "transitions": [{"from": "a", "to": "b", "exitTime": 1}]})",
       "bad.json: transitions[0].to: no state named \"b\""},
      {R"({"states": [{"name": "a", "length": 1}], "transitions": [{"from": "a", "to": "a"}]})",
       "bad.json: transitions[0]: needs conditions or an exit time"},
      {R"({"parameters": [{"name": "p", "type": "bool"}], "states": [{"name": "a", "length": 1}],
          "transitions": [{"from": "a", "to": "a", "conditions": [{"parameter": "p", "mode": "greater", "value": 1}]}]})",
       "bad.json: transitions[0].conditions[0].mode: \"greater\" does not apply to the bool parameter \"p\""},
      {R"({"parameters": [{"name": "p", "type": "float"}], "states": [{"name": "a", "length": 1}]})",
       "bad.json: parameters[0].type: \"float\" is not bool, int or trigger"},
      {R"({"states": [{"name": "a", "length": 1},)", "bad.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    try {
      AnimatorController::Parse(c.json, "bad.json");
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const DataError& e) {
      // Looks for the text anywhere in the message, so the error may carry more around it.
      EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
    }
  }
  // A missing file can only be met through Load(), since Parse() is handed its text directly.
  try {
    AnimatorController::Load(DataFile("animators/no_such_controller.json"));
    ADD_FAILURE() << "loaded a missing file";
  } catch (const DataError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("no_such_controller.json: cannot open the file"));
  }
}

}  // namespace
