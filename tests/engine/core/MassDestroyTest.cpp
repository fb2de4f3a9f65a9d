// Thousands of objects made and destroyed over a few frames, with weak handles between
// them, routines on them and children under them: every engine rule still holds.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  int destroyedCalls = 0;
  int* deaths = nullptr;
  Ref<Ticker> friendRef;
  void Awake() override {
    StartCoroutine(Count());
    StartCoroutine(Count());  // two routines per owner: both must end with it
  }
  void OnDestroy() override { ++*deaths; }
  Routine Count() {
    while (true) {
      co_await WaitForNextFrame();
      ++ticks;
    }
  }
};

class MassDestroyTest : public testing_support::EngineFixture {
 protected:
  Ticker& Make(int i) {
    GameObject& go = scene().CreateGameObject("t" + std::to_string(i));
    GameObject& child = scene().CreateGameObject("c", &go.transform());
    child.AddComponent<Ticker>().deaths = &deaths_;
    Ticker& t = go.AddComponent<Ticker>();
    t.deaths = &deaths_;
    return t;
  }
  int deaths_ = 0;
};

TEST_F(MassDestroyTest, ThousandsDestroyedAndMadeKeepHandlesRoutinesAndOrderRight) {
  constexpr int kCount = 3000;
  std::vector<Ref<Ticker>> all;
  for (int i = 0; i < kCount; ++i) all.emplace_back(&Make(i));
  for (int i = 0; i < kCount; ++i) all[i]->friendRef = all[(i * 7 + 1) % kCount];
  Step();

  // Every third goes now, every third after half a second; the rest stay.
  for (int i = 0; i < kCount; ++i) {
    if (i % 3 == 0) scene().Destroy(all[i]->gameObject());
    if (i % 3 == 1) scene().Destroy(all[i]->gameObject(), 0.5f);
  }
  const size_t routinesBefore = scene().routines().activeCount();
  Step();
  int now = 0;
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(static_cast<bool>(all[i]), i % 3 != 0) << i;
    if (i % 3 == 0) ++now;
  }
  EXPECT_EQ(deaths_, 2 * now) << "OnDestroy once for each object and each child";
  EXPECT_EQ(scene().routines().activeCount(), routinesBefore - 4 * now) << "their routines ended";

  // New objects meanwhile reuse freed slots; the old handles must not see them.
  std::vector<Ref<Ticker>> fresh;
  for (int i = 0; i < kCount / 2; ++i) fresh.emplace_back(&Make(kCount + i));
  for (int i = 0; i < kCount; i += 3) EXPECT_FALSE(all[i]) << i;
  Step(40);
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(static_cast<bool>(all[i]), i % 3 == 2) << i;
  for (const Ref<Ticker>& t : fresh) ASSERT_TRUE(t);

  // Survivors' handles to the destroyed read empty; the routines left run every frame.
  const int ticks = all[2]->ticks;
  Step();
  EXPECT_EQ(all[2]->ticks, ticks + 2);
  for (int i = 2; i < kCount; i += 3) {
    const int target = (i * 7 + 1) % kCount;
    EXPECT_EQ(static_cast<bool>(all[i]->friendRef), target % 3 == 2) << i;
  }
  EXPECT_EQ(scene().routines().activeCount(), 4u * (kCount / 3 + kCount / 2));

  // Roots keep creation order; look-ups see exactly the living, in that order.
  std::vector<GameObject*> expected;
  for (int i = 2; i < kCount; i += 3) expected.push_back(&all[i]->gameObject());
  for (const Ref<Ticker>& t : fresh) expected.push_back(&t->gameObject());
  EXPECT_EQ(scene().roots(), expected);
  EXPECT_EQ(scene().objectCount(), 2 * expected.size());
  std::vector<Ticker*> found = scene().FindObjectsOfType<Ticker>();
  ASSERT_EQ(found.size(), 2 * expected.size());
  EXPECT_EQ(&found[0]->gameObject(), expected[0]);
  EXPECT_EQ(found[1]->transform().parent(), &expected[0]->transform()) << "children after their parent";
  EXPECT_EQ(scene().Find("t" + std::to_string(kCount)), &fresh[0]->gameObject());
}

// Per-frame calls, recorded in the order they came; one may switch others off or on as it runs.
std::vector<int> g_updates, g_lateUpdates;

class Updater : public Component {
 public:
  int id = 0;
  Component* switchOff = nullptr;
  Component* switchOn = nullptr;
  void Update() override {
    g_updates.push_back(id);
    if (switchOff) switchOff->setEnabled(false);
    if (switchOn) switchOn->setEnabled(true);
  }
  void LateUpdate() override { g_lateUpdates.push_back(id); }
};

TEST_F(MassDestroyTest, ThousandsOfUpdatersRunInTheOrderTheyWereMadeAndOnlyWhileActiveAndEnabled) {
  constexpr int kCount = 4000;
  struct Made {
    Ref<Updater> updater;
    GameObject* holder;
  };
  std::vector<Made> made;
  int nextId = 0;
  auto make = [&] {
    GameObject& holder = scene().CreateGameObject("holder");
    GameObject& go = scene().CreateGameObject("u", &holder.transform());
    Updater& u = go.AddComponent<Updater>();
    u.id = nextId++;
    made.push_back({Ref<Updater>(&u), &holder});
  };
  // Who should run, asked of each one the way the rules say, in the order they were made.
  auto expected = [&] {
    std::vector<int> ids;
    for (const Made& m : made)
      if (Updater* u = m.updater.get(); u && u->started() && u->isActiveAndEnabled()) ids.push_back(u->id);
    return ids;
  };
  for (int i = 0; i < kCount; ++i) make();
  Step();

  for (int i = 0; i < kCount; ++i) {
    Updater& u = *made[static_cast<size_t>(i)].updater;
    if (i % 5 == 0) scene().Destroy(*made[static_cast<size_t>(i)].holder);
    if (i % 7 == 0) u.setEnabled(false);
    if (i % 11 == 0) made[static_cast<size_t>(i)].holder->SetActive(false);
    if (i % 13 == 0) u.gameObject().SetActive(false);
  }
  Step();  // the destroyed go at the end of this frame
  for (int i = 0; i < kCount / 2; ++i) make();  // into the freed slots, after every older one
  for (int i = 0; i < kCount; i += 3) {
    Updater* u = made[static_cast<size_t>(i)].updater.get();
    if (!u) continue;
    u->setEnabled(true);
    made[static_cast<size_t>(i)].holder->SetActive(true);
  }
  Step();  // the new ones start
  g_updates.clear();
  g_lateUpdates.clear();
  Step();
  EXPECT_EQ(g_updates, expected());
  EXPECT_EQ(g_lateUpdates, expected());
  EXPECT_GT(g_updates.size(), static_cast<size_t>(kCount));

  // Switched within the frame: one later in the order is skipped the same frame, one woken
  // up again runs the same frame; an earlier one is not called twice.
  Updater* first = nullptr;
  std::vector<Updater*> running;
  for (const Made& m : made)
    if (Updater* u = m.updater.get(); u && u->isActiveAndEnabled() && u->started()) running.push_back(u);
  ASSERT_GT(running.size(), 10u);
  first = running[0];
  first->switchOff = running[5];
  running[8]->setEnabled(false);
  Step();
  first->switchOff = nullptr;
  first->switchOn = running[8];
  running[3]->switchOn = running[5];
  running[4]->switchOff = first;
  g_updates.clear();
  Step();
  std::vector<int> want;
  for (Updater* u : running) want.push_back(u->id);  // every one once, first included
  EXPECT_EQ(g_updates, want);
  EXPECT_FALSE(first->enabled());
}

TEST_F(MassDestroyTest, AChildDestroyedAloneLeavesItsParentAndSiblingsWhole) {
  Ticker& parent = Make(0);
  GameObject& second = scene().CreateGameObject("second", &parent.transform());
  Step();
  scene().Destroy(parent.transform().GetChild(0)->gameObject());
  Step();
  ASSERT_EQ(parent.transform().childCount(), 1);
  EXPECT_EQ(parent.transform().GetChild(0), &second.transform());
  EXPECT_EQ(scene().roots().size(), 1u);
  EXPECT_EQ(scene().objectCount(), 2u);
  EXPECT_EQ(deaths_, 1);
}

}  // namespace
