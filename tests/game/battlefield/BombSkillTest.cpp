/*
 * Checks bomb skills apart from the spawner: their templates, the timing and placing of drops, the
 * impact, the damage, the effect of upgrades and the errors for bad tables. Fire creates a skill
 * that has not yet run a frame, so a test can change its fields before the first Step starts the
 * drops. From there a test either waits for bombs to land or calls BombExplosion directly to get a
 * blast at a known point. Explosions become children of the skill for a while, and that is where
 * the tests look for them. Cases that share a scene clear it before the next one begins.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "content/SkillTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/VirtualCamera.h"
#include "game/battlefield/BombBehaviour.h"
#include "game/battlefield/BombControl.h"
#include "game/camera/CameraShake.h"
#include "game/persistence/SaveLoadManager.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "support/ContentDir.h"

namespace {

using engine::Vector3;
using game::BombBehaviour;
using game::BombControl;

std::string DataDir() { return testing_support::ContentDir(); }

// These must agree with the layers in the skill table, whose enemy layer is 9. Skills hold them as
// bit masks, so layer 8 becomes 1 << 8 = 256.
constexpr int kPlayerLayer = 8, kEnemyLayer = 9;

class BombSkillTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::PlayerPrefs::SetStore(&store_);
    engine::AudioDevice::Set(&device_);
    engine::Physics::ResetLayerCollisions();
    // As in a battle, the ground is not solid: bombs go off on reaching its height.
    templates_ = content::BuildSkillTemplates(scene(), DataDir());
  }
  // Scene objects are torn down before the device and the store they may use are taken away.
  void TearDown() override {
    EngineFixture::TearDown();
    engine::AudioDevice::Set(nullptr);
    engine::PlayerPrefs::SetStore(nullptr);
  }

  // A skill as the spawner makes one: instantiated at a point of the field, side set before
  // its first frame. `configure` may change its template data too.
  BombBehaviour& Fire(int index, bool side, Vector3 at = Vector3(0.0f, 0.0f, 20.0f)) {
    // at() throws for an index outside the table, so a wrong index cannot read past the end.
    const engine::Template& t = templates_.skills.at(static_cast<size_t>(index));
    BombBehaviour* skill = scene().Instantiate(t, at, t.rotation).GetComponent<BombBehaviour>();
    skill->side = side;
    return *skill;
  }

  // A body the way a soldier's looks to a skill, with real soldier components.
  game::SoldierBehaviour& Body(const char* tag, int layer, Vector3 at, float health = 100.0f) {
    scene().BeginBuild();
    engine::GameObject& go = scene().CreateGameObject("body");
    go.setTag(tag);
    go.setLayer(layer);
    go.transform().setPosition(at);
    go.AddComponent<engine::BoxCollider>().setSize(Vector3(0.6f, 1.8f, 0.6f));
    // Kinematic bodies are not moved by gravity or pushes, so each one stays exactly where the
    // test put it.
    go.AddComponent<engine::Rigidbody>().setIsKinematic(true);
    auto& soldier = go.AddComponent<game::SoldierBehaviour>();
    soldier.towerSoldier = false;
    go.AddComponent<game::SoldierCombat>().healthValue = health;
    // Runs after the other components are added, so that the soldier can find them.
    soldier.GetComponents();
    scene().EndBuild();
    return soldier;
  }
  static float Health(const game::SoldierBehaviour& s) { return s.gameObject().GetComponent<game::SoldierCombat>()->healthValue; }

  std::vector<engine::GameObject*> Explosions(const BombBehaviour& skill) {
    std::vector<engine::GameObject*> out;
    const auto& kids = skill.transform().children();
    // Child 0 is the area marker, so explosions start at 1, with the newest at the back. An
    // explosion that has been detached no longer shows up here.
    for (size_t i = 1; i < kids.size(); ++i) out.push_back(&kids[i]->gameObject());
    return out;
  }

  engine::MemoryPreferenceStore store_;
  engine::SilentAudioDevice device_;
  content::SkillTemplates templates_;
};

TEST_F(BombSkillTest, TheTemplatesFollowTheTableAndEachCarriesItsIndex) {
  ASSERT_EQ(templates_.skills.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    BombBehaviour& skill = Fire(i, true);
    EXPECT_EQ(skill.bombIndex, i);
    EXPECT_GE(skill.spawnCount, 1);
    EXPECT_TRUE(skill.BombTemplate && skill.BombExplosionTemplate);
    EXPECT_EQ(skill.PlayerLayer, 1 << kPlayerLayer);
    EXPECT_EQ(skill.EnemyLayer, 1 << kEnemyLayer);
    // Explosions() depends on this: a second child in the template would be counted as a blast.
    ASSERT_EQ(skill.transform().childCount(), 1) << "the first child is the area marker";
    if (i >= 2) {
      EXPECT_GT(skill.bombDamage, 0.0f) << "poison, stun and shield break take health";
    }
  }
}

TEST_F(BombSkillTest, OneBombDropsAtOnceAndItsExplosionEndsTheSkill) {
  scene().BeginBuild();
  engine::GameObject& rig = scene().CreateGameObject("rig");
  rig.AddComponent<engine::VirtualCamera>();
  // The rig is in the scene before the skill fires, so that the impact has a camera to shake and
  // the values can be read afterwards.
  auto& shake = rig.AddComponent<game::CameraShake>();
  scene().EndBuild();

  BombBehaviour& skill = Fire(0, true);
  skill.spawnCount = 1;
  engine::Ref<BombBehaviour> alive(&skill);
  Step();
  EXPECT_EQ(scene().FindObjectsOfType<BombControl>().size(), 1u);
  EXPECT_EQ(skill.SpawnedCount, 1);

  int frames = 0;
  while (skill.bombsFalling() > 0 && frames < 600) Step(), ++frames;
  ASSERT_LT(frames, 600) << "the bomb never landed";
  EXPECT_GT(frames, 30) << "it fell from high above";
  EXPECT_TRUE(scene().FindObjectsOfType<BombControl>().empty()) << "the bomb is removed at its impact";
  ASSERT_EQ(Explosions(skill).size(), 1u);
  // The pointer is kept because the blast later leaves the skill's children, and Explosions()
  // could not find it then.
  engine::GameObject* blast = Explosions(skill)[0];
  EXPECT_LE(blast->transform().position().y, 0.0f);
  EXPECT_GT(blast->transform().position().y, -1.0f) << "it went off at the ground";
  EXPECT_TRUE(skill.ending());
  EXPECT_TRUE(blast->GetComponent<engine::AudioSource>()->isPlaying()) << "it is heard";
  EXPECT_FLOAT_EQ(shake.startingIntensity, 3.0f);
  EXPECT_FLOAT_EQ(shake.shakeTimerTotal, 0.5f);

  // The waits add up from the impact: 27, then 33, then 63 frames, which is 0.45, 0.55 and 1.05 s.
  // Each falls just to one side of the 0.5 s or 1 s mark.
  Step(27);  // 0.45 s: still attached
  EXPECT_EQ(blast->transform().parent(), &skill.transform());
  Step(6);  // past 0.5 s: detached, the marker stays
  EXPECT_EQ(blast->transform().parent(), nullptr);
  EXPECT_EQ(skill.transform().childCount(), 1);
  Step(30);  // past 1 s: the skill is gone, no second bomb came
  EXPECT_FALSE(alive);
  EXPECT_TRUE(scene().FindObjectsOfType<BombControl>().empty());
}

TEST_F(BombSkillTest, ABombGoesOffAtItsFirstContactOfAnyKind) {
  struct Case {
    const char* what;
    bool trigger;
    float top;  // of the thing in its way; 0 for nothing but the ground
  } cases[] = {{"a tower's roof", false, 12.0f}, {"a trench volume", true, 3.0f}, {"nothing", false, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* obstacle = nullptr;
    if (c.top > 0.0f) {
      obstacle = &scene().CreateGameObject("obstacle");
      // The box is 3 high and placed by its centre, so the centre sits 1.5 below the wanted top: a
      // roof at 12 needs 10.5.
      obstacle->transform().setPosition(Vector3(0.0f, c.top - 1.5f, 20.0f));
      auto& box = obstacle->AddComponent<engine::BoxCollider>();
      box.setSize(Vector3(4.0f, 3.0f, 4.0f));
      box.setIsTrigger(c.trigger);
    }
    BombBehaviour& skill = Fire(3, true);  // one bomb onto the centre
    int frames = 0;
    Step();
    while (skill.bombsFalling() > 0 && frames < 600) Step(), ++frames;
    ASSERT_EQ(Explosions(skill).size(), 1u);
    // A falling bomb moves a whole step at a time, so contact may be noticed somewhat below the
    // surface. The range therefore reaches further down than up.
    const float y = Explosions(skill)[0]->transform().position().y;
    EXPECT_LE(y, c.top + 0.4f);
    EXPECT_GT(y, c.top - 1.0f);
    // The obstacle must go before the next case, or it would stop that bomb too. The 120 frames
    // then give the skill its time to end.
    if (obstacle) scene().Destroy(*obstacle);
    Step(120);
  }
}

TEST_F(BombSkillTest, BombsDropAtShrinkingIntervalsFromFiftyOneAboveTheirPoints) {
  for (bool centre : {true, false}) {
    SCOPED_TRACE(centre ? "centre" : "spread");
    BombBehaviour& skill = Fire(0, true, Vector3(2.0f, 0.0f, 25.0f));
    skill.spawnCount = 6;
    skill.centerSpawn = centre;
    // The second number is depth along z, not height.
    skill.squareSize = engine::Vector2(6.0f, 4.0f);
    // Refs and not raw pointers, because landed bombs are destroyed during the loop. A new bomb
    // given the address of an old one would otherwise pass as already seen.
    std::vector<engine::Ref<BombControl>> seen;
    std::vector<int> dropFrames;
    for (int frame = 0; frame < 400 && seen.size() < 6; ++frame) {
      Step();
      for (BombControl* b : scene().FindObjectsOfType<BombControl>()) {
        bool known = false;
        for (auto& s : seen) known = known || s.get() == b;
        if (known) continue;
        seen.emplace_back(b);
        dropFrames.push_back(frame);
        const Vector3 p = b->transform().position();
        // The first bomb drops at the skill's start, before that frame's physics step.
        EXPECT_LE(p.y, 51.0f);
        EXPECT_GT(p.y, 50.0f);
        if (centre) {
          EXPECT_FLOAT_EQ(p.x, 2.0f);
          EXPECT_FLOAT_EQ(p.z, 25.0f);
        } else {
          // The area is centred on the skill, so half its size is allowed each way: x from -1 to 5
          // and z from 23 to 27.
          EXPECT_LE(std::abs(p.x - 2.0f), 3.0f);
          EXPECT_LE(std::abs(p.z - 25.0f), 2.0f);
        }
      }
    }
    // 0, 2, 3.5, 4.5 and 5 s, then one frame later.
    const std::vector<int> expected{0, 120, 210, 270, 300, 301};
    // The waits shrink by half a second each time: 2, 1.5, 1 and 0.5 s are 120, 90, 60 and 30
    // frames, which sum to 300. The next wait is down to nothing and costs a single frame.
    ASSERT_EQ(dropFrames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(dropFrames[i], expected[i], 1) << "bomb " << i;
    // Bombs are searched for in the whole scene, so those of this round must land before the next
    // round starts counting.
    Step(400);
  }
}

TEST_F(BombSkillTest, ALateBombKeepsTheSkillUntilItHasExploded) {
  // With three bombs the last drops at 3.5 s, while the second (dropped at 2 s) is still in
  // the air; the second's explosion is the first after the last drop, and the third is late.
  BombBehaviour& skill = Fire(0, true);
  skill.spawnCount = 3;
  skill.centerSpawn = true;
  engine::Ref<BombBehaviour> alive(&skill);
  int frames = 0;
  while (skill.SpawnedCount < 3 && frames < 400) Step(), ++frames;
  // The first bomb has had 3.5 s to fall and is down, which leaves the second and third in the
  // air.
  ASSERT_EQ(skill.bombsFalling(), 2);
  while (skill.bombsFalling() == 2 && frames < 800) Step(), ++frames;
  // One has landed since the last drop. The frame count runs on through all three loops, so 800
  // bounds the whole test.
  ASSERT_EQ(skill.bombsFalling(), 1);
  EXPECT_FALSE(skill.ending()) << "a bomb is still falling";
  while (alive && skill.bombsFalling() > 0 && frames < 800) Step(), ++frames;
  ASSERT_TRUE(alive) << "the skill went before its last bomb landed";
  EXPECT_TRUE(skill.ending());
  // 70 frames are about 1.17 s, just past the second that a skill lasts after it begins to end.
  Step(70);
  EXPECT_FALSE(alive);
}

TEST_F(BombSkillTest, UpgradeLevelDeepensTheAreaAndGrowsTheExplosions) {
  struct Case {
    int index;
    Vector3 growth;  // of the skill object and of each explosion
  } cases[] = {{1, {0.04f, 0.0f, 0.04f}}, {0, {0.0f, 0.0f, 0.04f}}, {4, {0.0f, 0.0f, 0.04f}}};
  // Skill 1 grows in both x and z, skills 0 and 4 in z alone; height stays the same for all three.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // The level is saved before the skill starts, since its first frame is where the upgrade takes
    // effect.
    game::SaveLoadManager::SetCardUpgradedLevel(false, c.index, 4);
    BombBehaviour& skill = Fire(c.index, true);
    // Read before the first Step, because that frame enlarges the area: a depth of 4 would become
    // 5.
    const engine::Vector2 area = skill.squareSize;
    const Vector3 templateScale = skill.BombExplosionTemplate->scale;
    Step();
    EXPECT_FLOAT_EQ(skill.squareSize.x, area.x);
    EXPECT_FLOAT_EQ(skill.squareSize.y, area.y + 1.0f);
    const Vector3 s = skill.transform().localScale();
    EXPECT_FLOAT_EQ(s.x, 1.0f + c.growth.x);
    EXPECT_FLOAT_EQ(s.y, 1.0f);
    EXPECT_FLOAT_EQ(s.z, 1.0f + c.growth.z);
    skill.BombExplosion(Vector3(0.0f, 0.0f, 20.0f));
    const Vector3 e = Explosions(skill).back()->transform().localScale();
    EXPECT_FLOAT_EQ(e.x, templateScale.x + c.growth.x);
    EXPECT_FLOAT_EQ(e.y, templateScale.y);
    EXPECT_FLOAT_EQ(e.z, templateScale.z + c.growth.z);
    // The blast is a child of the skill, so the two scales multiply. With a template scale of 1
    // and growth of 0.04 the result is 1.04 * 1.04 = 1.0816.
    EXPECT_FLOAT_EQ(Explosions(skill).back()->transform().lossyScale().z, (1.0f + c.growth.z) * (templateScale.z + c.growth.z))
        << "an explosion also carries the skill's own growth";
    scene().Destroy(skill.gameObject());
    Step(400);
  }
}

TEST_F(BombSkillTest, ASkillHitsOnlyTheOtherSidesSoldiers) {
  struct Case {
    bool side;
    int victimLayer, spareLayer;
  } cases[] = {{true, kEnemyLayer, kPlayerLayer}, {false, kPlayerLayer, kEnemyLayer}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side ? "player's skill" : "enemy's skill");
    // All four bodies stand within about half a unit of the blast's centre, so layer and tag
    // decide who is hit, not distance.
    auto& victim = Body("Soldier", c.victimLayer, Vector3(0.5f, 0.9f, 20.0f));
    auto& own = Body("Soldier", c.spareLayer, Vector3(-0.5f, 0.9f, 20.0f));
    // Bodies of the other side's layer that are not soldiers.
    auto& tower = Body("Tower", c.victimLayer, Vector3(0.0f, 0.9f, 20.5f));
    auto& trench = Body("Trenches", c.victimLayer, Vector3(0.0f, 0.9f, 19.5f));
    BombBehaviour& skill = Fire(0, c.side);
    skill.spawnCount = 5;  // keeps the drop routine busy: only the explosion below counts
    Step();
    skill.BombExplosion(Vector3(0.0f, 0.0f, 20.0f));
    Step(3);
    EXPECT_TRUE(victim.isDead);
    EXPECT_FALSE(own.isDead);
    EXPECT_FALSE(tower.isDead);
    EXPECT_FALSE(trench.isDead);
    // The next case puts bodies at the same points with the layers swapped, so nothing of this one
    // may remain.
    for (auto* go : {&victim.gameObject(), &own.gameObject(), &tower.gameObject(), &trench.gameObject(),
                     &skill.gameObject()})
      scene().Destroy(*go);
    // The bomb dropped in the first frame is still in the air and is a separate object, so it is
    // removed on its own.
    for (BombControl* b : scene().FindObjectsOfType<BombControl>()) scene().Destroy(b->gameObject());
    Step();
  }
}

TEST_F(BombSkillTest, ASoldierInTwoExplosionsIsHitByEach) {
  for (int blasts : {1, 2}) {
    SCOPED_TRACE(blasts);
    // Health enough to live through both hits, whatever the content's poison takes.
    auto& soldier = Body("Soldier", kEnemyLayer, Vector3(0.0f, 0.9f, 20.0f), 1000.0f);
    BombBehaviour& skill = Fire(2, true);  // poison: each hit takes bombDamage
    skill.spawnCount = 5;
    Step();
    // The centres are 0.4 apart, close enough for the soldier to stand in both blasts.
    for (int i = 0; i < blasts; ++i) skill.BombExplosion(Vector3(0.4f * i, 0.0f, 20.0f));
    Step(3);
    // Two blasts must take exactly twice the damage: at 30 a hit, 1000 would fall to 940. A skill
    // that remembered whom it had already hit would fail the second round.
    EXPECT_FLOAT_EQ(Health(soldier), 1000.0f - blasts * skill.bombDamage);
    scene().Destroy(soldier.gameObject());
    scene().Destroy(skill.gameObject());
    for (BombControl* b : scene().FindObjectsOfType<BombControl>()) scene().Destroy(b->gameObject());
    Step();
  }
}

TEST_F(BombSkillTest, AStrikeIsTracedWithItsKindAndCentre) {
  testing_support::TempDir dir;
  std::string error;
  ASSERT_TRUE(engine::Trace::Open((dir / "trace.jsonl").string(), &error)) << error;
  Fire(3, true, Vector3(1.5f, 0.0f, 30.25f));
  Step();
  // Closing first puts the complete trace on disk before it is read back.
  engine::Trace::Close();
  std::ifstream in(dir / "trace.jsonl");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find(R"("ev":"skill","kind":3,"side":"player","x":1.5000,"z":30.2500)"), std::string::npos) << text;
}

TEST_F(BombSkillTest, BadSkillTablesNameTheFileAndTheField) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir / "audio");
  // The loader looks for the sound and the materials beside the table. Without these copies a
  // missing file could be reported before the field under test.
  std::filesystem::copy_file(DataDir() + "/audio/explosion.wav", dir / "audio/explosion.wav");
  std::filesystem::copy_file(DataDir() + "/materials.json", dir / "materials.json");
  std::ifstream in(DataDir() + "/skills.json");
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each case replaces the first occurrence of a text in the good table, which is why the list
  // errors point at entry 0. The last case misspells a key, and the error must quote the
  // misspelling.
  struct Case {
    std::string from, to, mentions;
  } cases[] = {
      {"\"bombCount\": 3", "\"bombCount\": 0", "skills[0].bombCount"},
      {"\"drop\": \"spread\"", "\"drop\": \"middle\"", "skills[0].drop"},
      {"\"area\": [6.0, 4.0]", "\"area\": [-6.0, 4.0]", "skills[0].area"},
      {"\"material\": \"spark\"", "\"material\": \"glitter\"", "skills[0].explosion.material"},
      {"\"enemy\": 9", "\"enemy\": 40", "layers.enemy"},
      {"\"damage\": 0.0", "\"damgae\": 0.0", "damgae"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = good;
    const size_t at = text.find(c.from);
    // If the content changes so that the text is no longer there, the test stops here, since there
    // would be nothing to replace.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // loader opens it.
    std::ofstream(dir / "skills.json") << text;
    try {
      content::BuildSkillTemplates(scene(), dir.path().string());
      ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find("skills.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
  }
}

}  // namespace
