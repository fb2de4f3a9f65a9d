#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Logs its calls; `wakes` is woken (or put to rest) from this one's Update when set.
class Sleeper : public Behaviour {
 public:
  std::string id;
  Sleeper* wakes = nullptr;
  bool restOnStart = false;
  void Rest(bool on) { SetIdle(on); }
  void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
  void Start() override {
    g_log.push_back(id + ".Start");
    if (restOnStart) Rest(true);
  }
  void Update() override {
    g_log.push_back(id + ".Update");
    if (wakes) wakes->Rest(false);
  }
  void LateUpdate() override { g_log.push_back(id + ".Late"); }
  void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
};

class IdleComponentTest : public testing_support::EngineFixture {
 protected:
  Sleeper& Make(const char* id, Transform* parent = nullptr) {
    Sleeper& s = scene().CreateGameObject(id, parent).AddComponent<Sleeper>();
    s.id = id;
    return s;
  }
  std::vector<std::string> Frame() {
    g_log.clear();
    Step();
    return g_log;
  }
  using Log = std::vector<std::string>;
};

TEST_F(IdleComponentTest, AnIdleComponentMissesItsFrameCallsUntilWokenAndRunsInItsTurn) {
  Sleeper& a = Make("a");
  Sleeper& b = Make("b");
  Sleeper& c = Make("c");
  b.restOnStart = true;
  EXPECT_EQ(Frame(), (Log{"a.Start", "b.Start", "c.Start", "a.Update", "c.Update", "a.Late", "c.Late"}));
  EXPECT_TRUE(b.idle());
  EXPECT_TRUE(b.isActiveAndEnabled());

  // Woken by one that runs before it: it runs in the same frame, in its own place.
  a.wakes = &b;
  EXPECT_EQ(Frame(), (Log{"a.Update", "b.Update", "c.Update", "a.Late", "b.Late", "c.Late"}));
  a.wakes = nullptr;

  // Woken by one that runs after it: its turn in Update has passed, the one in LateUpdate not.
  b.Rest(true);
  c.wakes = &b;
  EXPECT_EQ(Frame(), (Log{"a.Update", "c.Update", "a.Late", "b.Late", "c.Late"}));
  c.wakes = nullptr;
  EXPECT_EQ(Frame(), (Log{"a.Update", "b.Update", "c.Update", "a.Late", "b.Late", "c.Late"}));
}

TEST_F(IdleComponentTest, IdlingKeepsEnablingActivationAndStartAsTheyAre) {
  Sleeper& parent = Make("p");
  Sleeper& s = Make("s", &parent.transform());
  s.Rest(true);  // before its Start: Start still comes, the frame calls do not
  EXPECT_EQ(Frame(), (Log{"p.Start", "s.Start", "p.Update", "p.Late"}));

  // Disabled and enabled, or its parent turned off and on: callbacks as ever, and still idle.
  s.setEnabled(false);
  s.setEnabled(true);
  parent.gameObject().SetActive(false);
  parent.gameObject().SetActive(true);
  EXPECT_EQ(g_log, (Log{"p.Start", "s.Start", "p.Update", "p.Late", "s.OnDisable", "s.OnEnable", "p.OnDisable",
                        "s.OnDisable", "p.OnEnable", "s.OnEnable"}));
  EXPECT_EQ(Frame(), (Log{"p.Update", "p.Late"}));

  // Woken while disabled or inactive, it waits for those as before.
  s.setEnabled(false);
  s.Rest(false);
  EXPECT_EQ(Frame(), (Log{"p.Update", "p.Late"}));
  s.setEnabled(true);
  parent.gameObject().SetActive(false);
  parent.gameObject().SetActive(true);
  EXPECT_EQ(Frame(), (Log{"p.Update", "s.Update", "p.Late", "s.Late"}));
}

}  // namespace
