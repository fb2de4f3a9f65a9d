/*
 * Holds the life cycle of objects and components to an exact order of callbacks. Recorder and the
 * classes like it append each callback to the shared g_log, which the fixture empties before each
 * test; the tests step frames and compare the log or its tail. They go from creation, Start and
 * the frame calls through activation, delayed destruction and weak refs to callbacks that toggle
 * siblings and a switch of scenes. ActivityProbe notes instead what one component reads of another
 * in the middle of a change.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Kept outside the components so that what OnDestroy logs can still be read once they are gone.
std::vector<std::string> g_log;

class Recorder : public Behaviour {
 public:
  std::string id = "r";
  // Stays -1 until Start runs, then holds the value of configured that Start saw.
  int configuredBeforeStart = -1;
  int configured = 0;
  void Awake() override { g_log.push_back(id + ".Awake"); }
  void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
  void Start() override {
    configuredBeforeStart = configured;
    g_log.push_back(id + ".Start");
  }
  void Update() override { g_log.push_back(id + ".Update"); }
  void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
  void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
  void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The log outlives each test, so entries from an earlier one have to go before the first
    // comparison.
    g_log.clear();
  }
};

TEST_F(LifecycleTest, InstantiateAwakensBeforeReturningAndStartsNextFrame) {
  Template t{"unit", {}, {1, 0, 0, 0}, {1, 1, 1}, [](GameObject& go) { go.AddComponent<Recorder>(); }};
  GameObject& go = scene().Instantiate(t, Vector3(1, 2, 3), Identity());
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  EXPECT_EQ(go.transform().position(), Vector3(1, 2, 3));
  go.GetComponent<Recorder>()->configured = 7;  // the caller configures between Awake and Start
  Step();
  EXPECT_EQ(go.GetComponent<Recorder>()->configuredBeforeStart, 7);
  // Fixed step 0.02 s is longer than a 1/60 s frame, so the first frame has no physics step.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
  Step();
  // Two frames make 0.033 s, past the fixed step of 0.02 s. Entry 5 is the first one of the second
  // frame, so the fixed step comes before Update.
  EXPECT_EQ(g_log[5], "r.FixedUpdate");
}

TEST_F(LifecycleTest, BuildWiresWholeTreeBeforeAnyAwake) {
  // The build function runs to its end before any component wakes, so an Awake can count on the
  // whole tree being there. After "built", the root gets both Awake and OnEnable before the child
  // gets either.
  Template t{"tree", {}, {1, 0, 0, 0}, {1, 1, 1}, [](GameObject& go) {
               go.AddComponent<Recorder>().id = "root";
               GameObject& child = go.scene().CreateGameObject("child", &go.transform());
               child.AddComponent<Recorder>().id = "child";
               g_log.push_back("built");
             }};
  scene().Instantiate(t);
  EXPECT_EQ(g_log, (std::vector<std::string>{"built", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnFirstActivation) {
  GameObject& go = scene().CreateGameObject("off");
  go.SetActive(false);
  // Added to an inactive object, the component gets no callback at all, not even Awake, until the
  // object is first turned on.
  go.AddComponent<Recorder>();
  Step();
  EXPECT_TRUE(g_log.empty());
  go.SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Step();
  // Entries 0 and 1 are Awake and OnEnable from the activation; Start waits for the next frame.
  EXPECT_EQ(g_log[2], "r.Start");
}

TEST_F(LifecycleTest, DisabledComponentSkipsFrameCallsAndWaitsToStart) {
  GameObject& go = scene().CreateGameObject("a");
  auto& r = go.AddComponent<Recorder>();
  r.setEnabled(false);
  // Three frames are 0.05 s, long enough for fixed steps too, so the log shows that a disabled
  // component misses FixedUpdate as well as Start and Update.
  Step(3);
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
  r.setEnabled(true);
  Step();
  EXPECT_EQ(g_log.back(), "r.LateUpdate");
  // Start is looked for anywhere in the log, so the check does not depend on where fixed steps
  // fall.
  EXPECT_NE(std::find(g_log.begin(), g_log.end(), "r.Start"), g_log.end());
}

class LoudRecorder : public Recorder {
 public:
  void Update() override {
    Recorder::Update();
    g_log.push_back(id + ".Loud");
  }
};
class QuietRecorder : public Recorder {};  // keeps the calls it inherits
// Must not get a component before the test below has filled the update table, or it would no
// longer stand for a class that came too late.
class LateComer : public Recorder {
 public:
  void Update() override { g_log.push_back(id + ".LateComer"); }
};

TEST_F(LifecycleTest, EachComponentGetsItsOwnClasssFrameCallsEvenOnceTheTableIsFull) {
  GameObject& go = scene().CreateGameObject("a");
  go.AddComponent<LoudRecorder>().id = "loud";
  go.AddComponent<QuietRecorder>().id = "quiet";
  go.AddComponent<Recorder>().id = "plain";
  // Fill the update table: a class first seen after that still gets its own Update.
  while (detail::AddFrameCall(detail::FrameCall::Update, [](Component&) { g_log.push_back("wrong"); }) !=
         detail::kVirtualFrameCall) {
  }
  // The first component of its class, added when AddFrameCall has no place left. A "wrong" in the
  // log would mean it was given one of the fillers instead of its own Update.
  go.AddComponent<LateComer>().id = "late";
  Step();
  // Drops Awake, OnEnable, Start and the first frame. The second frame holds one fixed step, so
  // each kind of frame call shows up once, in the order the components were added.
  g_log.clear();
  Step();
  EXPECT_EQ(g_log, (std::vector<std::string>{"loud.FixedUpdate", "quiet.FixedUpdate", "plain.FixedUpdate",
                                             "late.FixedUpdate", "loud.Update", "loud.Loud", "quiet.Update", "plain.Update",
                                             "late.LateComer", "loud.LateUpdate", "quiet.LateUpdate",
                                             "plain.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildren) {
  GameObject& parent = scene().CreateGameObject("p");
  GameObject& child = scene().CreateGameObject("c", &parent.transform());
  child.AddComponent<Recorder>();
  Step();
  g_log.clear();
  parent.SetActive(false);
  // The child's own switch stays on; only the state worked out through its parents changes. That
  // is why turning the parent back on is enough to enable it again.
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  Step();
  // A single entry for a whole frame: with the parent off, the child gets no frame calls.
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable"}));
  parent.SetActive(true);
  EXPECT_EQ(g_log.back(), "r.OnEnable");
}

TEST_F(LifecycleTest, DestroyWithDelayRemovesAtEndOfDueFrameAndEmptiesRefs) {
  GameObject& go = scene().CreateGameObject("doomed");
  GameObject& child = scene().CreateGameObject("child", &go.transform());
  Recorder& r = child.AddComponent<Recorder>();
  Ref<GameObject> ref(&go);
  Ref<Recorder> childRef(&r);
  scene().Destroy(go, 0.5f);
  Step(29);  // 29/60 s < 0.5 s
  EXPECT_TRUE(ref);
  // The 30th frame reaches 0.5 s, and the objects are gone by its end. Handles to the child and to
  // its component empty along with the root, so r must not be used from here on.
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(childRef.get(), nullptr);
  EXPECT_EQ(g_log.back(), "r.OnDestroy");
  EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(LifecycleTest, RefsToRecycledSlotsStayEmpty) {
  Ref<GameObject> old(&scene().CreateGameObject("a"));
  scene().Destroy(*old.get());
  Step();
  GameObject& fresh = scene().CreateGameObject("b");  // may reuse the registry slot
  // A handle that knew only its slot would now point at the new object.
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(&fresh));
}

TEST_F(LifecycleTest, LookupsFollowHierarchyOrderAndSkipInactive) {
  GameObject& a = scene().CreateGameObject("a");
  GameObject& b = scene().CreateGameObject("b");
  // Made after b but placed under a, so hierarchy order is a, a1, b. Look-ups in order of creation
  // would find b first.
  GameObject& a1 = scene().CreateGameObject("a1", &a.transform());
  a1.setTag("Soldier");
  b.setTag("Soldier");
  b.AddComponent<Recorder>().id = "b";
  a1.AddComponent<Recorder>().id = "a1";
  EXPECT_EQ(scene().FindObjectOfType<Recorder>()->id, "a1");
  EXPECT_EQ(scene().FindGameObjectsWithTag("Soldier"), (std::vector<GameObject*>{&a1, &b}));
  a.SetActive(false);
  EXPECT_EQ(scene().FindObjectOfType<Recorder>()->id, "b");
  // Passing true takes in inactive objects, here the Recorder on a1.
  EXPECT_EQ(scene().FindObjectsOfType<Recorder>(true).size(), 2u);
  EXPECT_EQ(scene().FindWithTag("Soldier"), &b);
  // The search starts at the object itself, and finds the component although a1 is inactive
  // through its parent.
  EXPECT_EQ(a1.GetComponentInParent<Recorder>(), a1.GetComponent<Recorder>());
}

// Turns a sibling on or off from its own OnEnable or OnDisable, as a health bar's
// visibility helper gives its canvas back on the way out.
class Toggler : public Behaviour {
 public:
  Recorder* sibling = nullptr;
  // onEnable picks the callback that acts, OnEnable or else OnDisable; turnOn is the state it
  // gives the sibling.
  bool onEnable = false, turnOn = false;
  void OnEnable() override {
    if (onEnable && sibling) sibling->setEnabled(turnOn);
  }
  void OnDisable() override {
    if (!onEnable && sibling) sibling->setEnabled(turnOn);
  }
};

// Each Recorder's OnEnable calls less its OnDisable calls: 1 while it is live, else 0.
int Live(const std::string& id) {
  int n = 0;
  // A result of 2 would mean a second OnEnable with no OnDisable between, and -1 an OnDisable too
  // many; a plain search of the log would miss both.
  for (const std::string& e : g_log) n += e == id + ".OnEnable" ? 1 : e == id + ".OnDisable" ? -1 : 0;
  return n;
}

TEST_F(LifecycleTest, EveryOnEnableGetsOneOnDisableWhateverCallbacksToggle) {
  struct Case {
    const char* what;
    // siblingFirst sets the order in which the two components are added, and so whether the
    // Recorder gets its callbacks before or after the Toggler.
    bool siblingFirst, siblingStartsOn, onEnable, turnOn;
    void (*act)(Scene&, GameObject&);
    int liveAfter;
  };
  const Case cases[] = {
      {"destroy: a later OnDisable turns a disabled sibling back on", true, false, false, true,
       [](Scene& s, GameObject& go) { s.Destroy(go); }, 0},
      {"destroy: an earlier OnDisable turns a live sibling on", false, true, false, true,
       [](Scene& s, GameObject& go) { s.Destroy(go); }, 0},
      {"deactivate: an earlier OnDisable turns a live sibling off", false, true, false, false,
       [](Scene&, GameObject& go) { go.SetActive(false); }, 0},
      {"reactivate: an earlier OnEnable turns a disabled sibling on", false, false, true, true,
       [](Scene&, GameObject& go) { go.SetActive(false); go.SetActive(true); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case uses the id "r", so entries left from the last one would spoil the count.
    g_log.clear();
    GameObject& go = scene().CreateGameObject("pair");
    // Some cases destroy the object; this tells whether go and sibling may still be touched
    // afterwards.
    Ref<GameObject> alive(&go);
    Recorder* sibling = nullptr;
    if (c.siblingFirst) sibling = &go.AddComponent<Recorder>();
    Toggler& toggler = go.AddComponent<Toggler>();
    if (!c.siblingFirst) sibling = &go.AddComponent<Recorder>();
    sibling->setEnabled(c.siblingStartsOn);
    // Wired only now, so the Toggler's first OnEnable, which came with AddComponent, found no
    // sibling and changed nothing.
    toggler.sibling = sibling;
    toggler.onEnable = c.onEnable;
    toggler.turnOn = c.turnOn;
    Step();
    c.act(scene(), go);
    Step();
    // In the reactivate case the Recorder logs OnEnable when added and OnDisable when switched
    // off, then OnEnable when the Toggler turns it on: 1 - 1 + 1 = 1. Were the reactivation to
    // enable it once more on its own, the count would be 2.
    EXPECT_EQ(Live("r"), c.liveAfter);
    EXPECT_GE(Live("r"), 0);
    // The order of the tests matters: sibling dangles once the object is destroyed, so alive is
    // asked first.
    if (alive && c.liveAfter == 0) EXPECT_FALSE(sibling->enabled());
    if (alive) scene().Destroy(go);
    Step();
  }
}

class Switcher : public Behaviour {
 public:
  void Update() override {
    // Asks for the switch in the middle of the second frame; the rest of Update and the LateUpdate
    // of the old scene still have to run.
    if (Time::frameCount() == 2) SceneManager::LoadScene(1);
    g_log.push_back("old.Update");
  }
  void LateUpdate() override { g_log.push_back("old.LateUpdate"); }
  void OnDestroy() override { g_log.push_back("old.OnDestroy"); }
};

TEST_F(LifecycleTest, SceneSwitchHappensAtEndOfFrameAfterOldSceneIsDestroyed) {
  SceneManager::Register(1, "next", [](Scene& s) {
    g_log.push_back("new.build");
    s.CreateGameObject("n").AddComponent<Recorder>().id = "new";
  });
  scene().CreateGameObject("s").AddComponent<Switcher>();
  Step(2);
  EXPECT_EQ(scene().buildIndex(), 1);
  // The log's last six entries, which leaves out the first frame's Update and LateUpdate. The new
  // scene's Start is not among them, since it waits for the next frame.
  std::vector<std::string> tail(g_log.end() - 6, g_log.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"old.Update", "old.LateUpdate", "old.OnDestroy", "new.build",
                                           "new.Awake", "new.OnEnable"}));
}

// Whether each component gets its per-frame calls, asked inside the callbacks of an object
// going inactive or being destroyed, and after every kind of change to the hierarchy.
class ActivityProbe : public Behaviour {
 public:
  // Probes without both pointers record nothing, so the first part of the test leaves no entries.
  std::vector<std::pair<std::string, bool>>* seen = nullptr;
  ActivityProbe* other = nullptr;
  void OnDisable() override {
    if (seen && other) seen->push_back({"disable " + gameObject().name(), other->isActiveAndEnabled()});
  }
  void OnDestroy() override {
    if (seen && other) seen->push_back({"destroy " + gameObject().name(), other->isActiveAndEnabled()});
  }
};

TEST_F(LifecycleTest, ActiveAndEnabledFollowsEveryChangeAboveAndOnTheComponent) {
  GameObject& top = scene().CreateGameObject("top");
  GameObject& mid = scene().CreateGameObject("mid", &top.transform());
  GameObject& leaf = scene().CreateGameObject("leaf", &mid.transform());
  GameObject& away = scene().CreateGameObject("away");
  std::vector<ActivityProbe*> probes;
  for (GameObject* go : {&top, &mid, &leaf, &away}) probes.push_back(&go->AddComponent<ActivityProbe>());
  // Compares the answer with its definition, worked out afresh: the component's own switch is on
  // and its object is active through all its parents.
  auto check = [&](const char* step) {
    for (ActivityProbe* p : probes)
      EXPECT_EQ(p->isActiveAndEnabled(), p->enabled() && p->gameObject().activeInHierarchy())
          << step << ": " << p->gameObject().name();
  };
  // The steps build on each other and must stay in this order. Leaf, for example, turns active
  // when it leaves the inactive top and inactive again on its return.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"top off", [&] { top.SetActive(false); }},
      {"leaf moved out from under it", [&] { leaf.transform().SetParent(nullptr); }},
      {"leaf moved back under it", [&] { leaf.transform().SetParent(&mid.transform()); }},
      {"top on", [&] { top.SetActive(true); }},
      {"mid's probe off", [&] { probes[1]->setEnabled(false); }},
      {"mid off", [&] { mid.SetActive(false); }},
      {"mid's probe on while mid is off", [&] { probes[1]->setEnabled(true); }},
      {"away under the inactive mid", [&] { away.transform().SetParent(&mid.transform()); }},
      {"mid on", [&] { mid.SetActive(true); }},
  };
  check("made");
  for (const auto& [name, change] : steps) {
    change();
    check(name);
  }
  // A sibling going inactive with the parent reads inactive in the other's OnDisable; while
  // one is destroyed the others read it as they are until it is gone.
  std::vector<std::pair<std::string, bool>> seen;
  // From here leaf's probe reports on mid's, and mid's on away's, which now sits under mid. The
  // list is local to the test; both probes that point to it are destroyed before it goes.
  probes[2]->seen = &seen;
  probes[2]->other = probes[1];
  probes[1]->seen = &seen;
  probes[1]->other = probes[3];
  mid.SetActive(false);
  mid.SetActive(true);
  scene().Destroy(mid);
  Step();
  // The first two entries come from turning mid off: mid is told first, while away below it still
  // reads active, and by leaf's turn mid reads inactive. Turning mid on again adds nothing, as the
  // probe has no OnEnable. The last four come from the destruction, which gives mid both its
  // callbacks before leaf gets any.
  const std::vector<std::pair<std::string, bool>> want = {
      {"disable mid", true}, {"disable leaf", false}, {"disable mid", true}, {"destroy mid", true},
      {"disable leaf", false}, {"destroy leaf", false}};
  EXPECT_EQ(seen, want);
}

}  // namespace
