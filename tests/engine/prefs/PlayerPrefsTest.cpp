/*
 * Exercises typed key-value preferences against an in-memory store, so no test sees keys left by
 * another. The fixture owns the store and lends its address to the static PlayerPrefs around each
 * test. The tests write and read through PlayerPrefs and look into the store directly only to see
 * that it is empty.
 */
#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { PlayerPrefs::SetStore(&store_); }
  // The store is destroyed with the fixture straight after this, so the static pointer must be
  // dropped first.
  void TearDown() override { PlayerPrefs::SetStore(nullptr); }
  engine::MemoryPreferenceStore store_;
};

TEST_F(PlayerPrefsTest, AbsentKeysReadAsTheCallersDefault) {
  EXPECT_FALSE(PlayerPrefs::HasKey("money"));
  EXPECT_EQ(PlayerPrefs::GetInt("money", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("soundVolume", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("list", "none"), "none");
  EXPECT_FALSE(PlayerPrefs::HasKey("money")) << "a read must not create the key";
}

TEST_F(PlayerPrefsTest, AKeyStoredWithAnotherTypeReadsAsTheDefaultButExists) {
  PlayerPrefs::SetFloat("volume", 0.25f);
  EXPECT_TRUE(PlayerPrefs::HasKey("volume"));
  // The stored 0.25 is not converted to 0; the caller's -3 comes back, and the float stays
  // readable afterwards.
  EXPECT_EQ(PlayerPrefs::GetInt("volume", -3), -3);
  EXPECT_EQ(PlayerPrefs::GetString("volume", "x"), "x");
  EXPECT_EQ(PlayerPrefs::GetFloat("volume", 1.0f), 0.25f);

  // The last setter decides the type.
  PlayerPrefs::SetString("volume", "loud");
  EXPECT_EQ(PlayerPrefs::GetFloat("volume", 1.0f), 1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("volume"), "loud");
}

TEST_F(PlayerPrefsTest, KeysAreCaseSensitiveAndDeletesRemoveThem) {
  PlayerPrefs::SetInt("Tutorial", 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("tutorial"));
  PlayerPrefs::SetInt("TutorialState", 3);
  PlayerPrefs::DeleteKey("Tutorial");
  EXPECT_FALSE(PlayerPrefs::HasKey("Tutorial"));
  EXPECT_EQ(PlayerPrefs::GetInt("TutorialState"), 3);
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(store_.Entries().empty());
}

}  // namespace
