/*
 * Runs coroutines on a stepped clock of 1/60 s frames and checks the frame on which each wait
 * ends. A routine of the recording component notes the frame number after its wait, and the tests
 * compare those numbers with the frame it started on. Stopping, disabling, deactivating and
 * throwing are each tried between steps to see which routines survive. The last test mixes all of
 * this at random from a fixed seed, and counts living coroutine frames to find any that leak or
 * are freed twice.
 */
#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Waiter : public Behaviour {
 public:
  std::vector<int64_t> resumedAt;
  int steps = 0;
  Coroutine handle;

  Routine WaitGame(double seconds, int repeats) {
    for (int i = 0; i < repeats; ++i) {
      ++steps;
      co_await WaitForSeconds(seconds);
      resumedAt.push_back(Time::frameCount());
    }
  }
  Routine WaitReal(double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    resumedAt.push_back(Time::frameCount());
  }
  // Has no end of its own, so a test using it must stop it, deactivate its object or let the scene
  // go.
  Routine EveryFrame() {
    while (true) {
      co_await WaitForNextFrame();
      resumedAt.push_back(Time::frameCount());
    }
  }
  bool flag = false;
  Routine UntilFlag() {
    co_await WaitUntil([this] { return flag; });
    resumedAt.push_back(Time::frameCount());
  }
  Routine StopSelfThenWait() {
    co_await WaitForNextFrame();
    StopCoroutine(handle);  // running: it ends at its next wait
    ++steps;
    co_await WaitForNextFrame();
    ++steps;  // never reached
  }
  Routine Throw() {
    co_await WaitForNextFrame();
    throw std::runtime_error("boom");
  }
  int invoked = 0;
  // Invoke and InvokeRepeating reach the component here by name; true says that the name was
  // handled.
  bool OnMessage(std::string_view name) override {
    if (name != "Ping") return false;
    ++invoked;
    return true;
  }
};

class RoutineTest : public testing_support::EngineFixture {
 protected:
  Waiter& Make() { return scene().CreateGameObject("w").AddComponent<Waiter>(); }
};

TEST_F(RoutineTest, FirstSegmentRunsSynchronously) {
  Waiter& w = Make();
  w.StartCoroutine(w.WaitGame(1.0, 1));
  EXPECT_EQ(w.steps, 1);
  EXPECT_TRUE(w.resumedAt.empty());
}

TEST_F(RoutineTest, ZeroOrNegativeWaitLastsExactlyOneFrame) {
  for (double wait : {0.0, -1.0}) {
    Waiter& w = Make();
    Step();
    int64_t startFrame = Time::frameCount();
    w.StartCoroutine(w.WaitGame(wait, 3));
    Step(3);
    // Three waits take three frames, one each: a wait of no length neither resumes within the same
    // frame nor skips one.
    EXPECT_EQ(w.resumedAt, (std::vector<int64_t>{startFrame + 1, startFrame + 2, startFrame + 3})) << wait;
  }
}

TEST_F(RoutineTest, GameTimeWaitsFollowTimeScale) {
  struct Case {
    float scale;
    int framesForOneSecond;
  } cases[] = {{1.0f, 60}, {3.0f, 20}, {0.5f, 120}};
  for (const Case& c : cases) {
    Time::setTimeScale(c.scale);
    Waiter& w = Make();
    int64_t start = Time::frameCount();
    w.StartCoroutine(w.WaitGame(1.0, 1));
    // Stopping one frame short shows that the wait does not end early; the single step after it
    // shows that it does not end late.
    Step(c.framesForOneSecond - 1);
    EXPECT_TRUE(w.resumedAt.empty()) << c.scale;
    Step();
    EXPECT_EQ(w.resumedAt, (std::vector<int64_t>{start + c.framesForOneSecond})) << c.scale;
  }
}

TEST_F(RoutineTest, PauseHoldsGameTimeButNotRealTime) {
  Waiter& game = Make();
  Waiter& real = Make();
  game.StartCoroutine(game.WaitGame(0.5, 1));
  real.StartCoroutine(real.WaitReal(0.5));
  Time::setTimeScale(0.0f);
  // These 120 frames are 2 s of real time, well past the real wait of 0.5 s, while game time
  // stands still.
  Step(120);
  EXPECT_TRUE(game.resumedAt.empty());
  EXPECT_EQ(real.resumedAt.size(), 1u);
  Time::setTimeScale(1.0f);
  // The game wait still has its whole 0.5 s to run, which is 30 frames at scale 1.
  Step(30);
  EXPECT_EQ(game.resumedAt.size(), 1u);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumesAndStaleHandleIsHarmless) {
  Waiter& w = Make();
  Coroutine c = w.StartCoroutine(w.EveryFrame());
  Step(2);
  Coroutine copy = c;
  w.StopCoroutine(c);
  Step(5);
  EXPECT_EQ(w.resumedAt.size(), 2u);
  EXPECT_FALSE(w.IsRunning(copy));
  Coroutine other = w.StartCoroutine(w.EveryFrame());  // may take the same slot
  w.StopCoroutine(copy);                               // stale: must not stop `other`
  Step();
  EXPECT_TRUE(w.IsRunning(other));
  // Two resumes came from the stopped routine and the third from the new one.
  EXPECT_EQ(w.resumedAt.size(), 3u);
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
  Waiter& w = Make();
  w.handle = w.StartCoroutine(w.StopSelfThenWait());
  // Both increments lie behind the first wait, so starting the routine counts nothing.
  EXPECT_EQ(w.steps, 0);
  Step(3);
  EXPECT_EQ(w.steps, 1);
  EXPECT_EQ(scene().routines().activeCount(), 0u);
}

TEST_F(RoutineTest, DisablingKeepsRoutinesDeactivatingEndsThem) {
  Waiter& w = Make();
  w.StartCoroutine(w.EveryFrame());
  w.setEnabled(false);
  Step(2);
  // Disabling the component leaves its routine running, so both frames are counted.
  EXPECT_EQ(w.resumedAt.size(), 2u);
  w.gameObject().SetActive(false);
  Step(2);
  EXPECT_EQ(w.resumedAt.size(), 2u);
  w.gameObject().SetActive(true);
  Step(2);
  EXPECT_EQ(w.resumedAt.size(), 2u);  // routines do not come back with the object
  EXPECT_FALSE(w.StartCoroutine(w.EveryFrame()) == Coroutine{});
}

TEST_F(RoutineTest, StartOnInactiveObjectDoesNothing) {
  Waiter& w = Make();
  w.gameObject().SetActive(false);
  // The empty handle that comes back tests as false, and the body has not run even up to its first
  // wait.
  EXPECT_FALSE(w.StartCoroutine(w.WaitGame(0, 1)));
  EXPECT_EQ(w.steps, 0);
}

TEST_F(RoutineTest, ConditionWaitsCheckOncePerFrame) {
  Waiter& w = Make();
  w.StartCoroutine(w.UntilFlag());
  Step(3);
  EXPECT_TRUE(w.resumedAt.empty());
  w.flag = true;
  Step();
  EXPECT_EQ(w.resumedAt, (std::vector<int64_t>{Time::frameCount()}));
}

TEST_F(RoutineTest, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
  Waiter& w = Make();
  int errors = 0;
  // The sink is a plain function pointer and cannot capture, so the counter travels as the context
  // pointer.
  Log::SetSink([](LogLevel level, std::string_view, void* ctx) {
    if (level == LogLevel::Error) ++*static_cast<int*>(ctx);
  }, &errors);
  w.StartCoroutine(w.Throw());
  w.StartCoroutine(w.EveryFrame());
  Step(3);
  // The sink must be taken off before the local counter it points to goes out of scope.
  Log::SetSink(nullptr, nullptr);
  EXPECT_EQ(errors, 1);
  // The other routine resumes on all three frames, including the first, on which its neighbour
  // throws.
  EXPECT_EQ(w.resumedAt.size(), 3u);
}

TEST_F(RoutineTest, InvokeCallsNamedHandlerAfterDelay) {
  Waiter& w = Make();
  w.Invoke("Ping", 0.2f);
  // A delay of 0.2 s is 12 frames, so nothing may happen in the first 11.
  Step(11);
  EXPECT_EQ(w.invoked, 0);
  Step();
  EXPECT_EQ(w.invoked, 1);
  w.InvokeRepeating("Ping", 0.0f, 0.5f);
  EXPECT_TRUE(w.IsInvoking("Ping"));
  // The calls fall on frames 1, 31 and 61 from here, so 61 steps is the smallest number that takes
  // in the third.
  Step(61);
  EXPECT_EQ(w.invoked, 4);  // at +1 frame, +0.5 s, +1.0 s
  w.CancelInvoke("Ping");
  Step(60);
  EXPECT_EQ(w.invoked, 4);
}

// Many routines with random waits start, stop themselves, their starters and
// others, throw, and lose their owners. Each must resume exactly on its due frame,
// and every frame must be freed exactly once.
int g_framesAlive = 0;
// Lives as a local of a coroutine body, so its destructor runs when that coroutine finishes,
// throws or is destroyed while waiting. The count is therefore the number of bodies entered and
// not yet gone.
struct FrameToken {
  FrameToken() { ++g_framesAlive; }
  ~FrameToken() { --g_framesAlive; }
};

class Chaos : public Behaviour {
 public:
  std::vector<Chaos*>* peers = nullptr;
  std::vector<Coroutine> mine;
  int64_t errors = 0;
  int64_t lateResumes = 0;

  // The starterSlot of a top-level routine is the entry of mine that receives its own handle, so
  // stopping through it makes the routine stop itself. Nested routines get null there, and depth
  // keeps them from starting others without limit.
  Routine Run(int waits, Coroutine* starterSlot, int depth) {
    FrameToken token;
    for (int i = 0; i < waits; ++i) {
      int frames = Random::Range(0, 4);
      int64_t due = Time::frameCount() + (frames == 0 ? 1 : frames);
      // The timed wait is cut by a millisecond so that rounding in the summed clock cannot push it
      // a frame late. For 3 frames it is 0.049 s: more than the 0.033 s after two frames, less
      // than the 0.05 s after three.
      if (frames == 0)
        co_await WaitForNextFrame();
      else
        co_await WaitForSeconds(frames / 60.0 - 0.001);
      if (Time::frameCount() != due) ++lateResumes;
      switch (Random::Range(0, 10)) {
        case 0:
          if (!mine.empty()) StopCoroutine(mine[Random::Range(0, static_cast<int>(mine.size()))]);
          break;
        case 1:
          if (starterSlot) StopCoroutine(*starterSlot);
          break;
        case 2:
          if (depth < 3) {
            mine.push_back({});
            Coroutine& slot = mine.back();
            slot = StartCoroutine(Run(Random::Range(1, 5), nullptr, depth + 1));
          }
          break;
        case 3: {
          Chaos* other = (*peers)[Random::Range(0, static_cast<int>(peers->size()))];
          // The peer picked may be this component itself, and entries for destroyed owners are
          // null.
          if (other && !other->mine.empty()) other->StopCoroutine(other->mine[0]);
          break;
        }
        case 4:
          // One case in ten and then one in four: about one resume in forty throws.
          if (Random::Range(0, 4) == 0) throw std::runtime_error("chaos");
          break;
        default: break;
      }
    }
  }
};

TEST_F(RoutineTest, StressOfStartsStopsThrowsAndDestroyedOwners) {
  Log::SetSink([](LogLevel, std::string_view, void*) {}, nullptr);
  Random::InitState(1234);
  std::vector<Chaos*> peers;
  for (int i = 0; i < 60; ++i) {
    Chaos& c = scene().CreateGameObject("c").AddComponent<Chaos>();
    c.peers = &peers;
    c.mine.reserve(256);  // handles are kept by reference while routines run
    peers.push_back(&c);
  }
  int64_t late = 0;
  for (int frame = 0; frame < 400; ++frame) {
    for (Chaos* c : peers) {
      // New starts end above 200 handles, which leaves room in the reserved 256 for those that
      // nested routines add.
      if (!c || Random::Range(0, 8) != 0 || c->mine.size() > 200) continue;
      // The entry is made before the start because Run takes its address; the handle is filled in
      // once the first segment has reached its wait.
      c->mine.push_back({});
      Coroutine& slot = c->mine.back();
      slot = c->StartCoroutine(c->Run(Random::Range(1, 8), &slot, 0));
    }
    if (frame % 25 == 24) {
      int victim = Random::Range(0, static_cast<int>(peers.size()));
      if (peers[victim]) {
        // The count is saved before its owner is destroyed, and the entry is then cleared so that
        // neither this loop nor a running routine follows the old pointer.
        late += peers[victim]->lateResumes;
        scene().Destroy(peers[victim]->gameObject());
        peers[victim] = nullptr;
      }
    }
    if (frame % 40 == 39) {
      // These objects stay inactive, so later starts on them are also exercised.
      for (Chaos* c : peers)
        if (c && Random::Range(0, 6) == 0) c->gameObject().SetActive(false);
    }
    Step();
  }
  for (Chaos* c : peers)
    if (c) late += c->lateResumes;
  EXPECT_EQ(late, 0);
  // Some routines must still be waiting here, or the unload below would have nothing to free and
  // the final check would prove little.
  EXPECT_GT(g_framesAlive, 0);
  SceneManager::Unload();
  Log::SetSink(nullptr, nullptr);
  // Above zero would be a leaked coroutine frame, below zero one destroyed twice.
  EXPECT_EQ(g_framesAlive, 0);
}

}  // namespace
