/*
 * Maps each piece of progress and each setting to a preference key and a default. Integer getters
 * go through Read, and the counters that grow or shrink read their own getter, apply a saturating
 * sum and write the result back. Cards and incremental levels build or choose their key from an
 * id, so reader and writer share one key function.
 */
#include "game/persistence/SaveLoadManager.h"

#include <limits>
#include <string>

#include "engine/prefs/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// A tampered store can hold values near the int limits; sums stop there instead of
// wrapping to the other sign.
int SaturatingAdd(int a, int b) {
  // The builtin returns true on overflow. A sum can only overflow when both operands have the same
  // sign, so the sign of b tells which limit was passed: max + 1 stays at max.
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

int SaturatingSub(int a, int b) {
  int difference;
  // The direction is reversed here: subtracting a negative b can only overflow upwards, a positive
  // b only downwards.
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// Key and default in one place: an absent key, or one holding another type, reads
// as the default.
int Read(const char* key, int defaultValue) {
  if (!PlayerPrefs::HasKey(key)) return defaultValue;
  return PlayerPrefs::GetInt(key, defaultValue);
}
int Read(const std::string& key, int defaultValue) { return Read(key.c_str(), defaultValue); }

const char* IncrementalKey(int id) {
  // The keys count from 1 while ids count from 0, so id 0 is "incremental1". Callers must test for
  // nullptr, which marks an unknown id.
  switch (id) {
    case 0:
      return "incremental1";
    case 1:
      return "incremental2";
    case 2:
      return "incremental3";
    default:
      return nullptr;
  }
}

std::string CardKey(bool Type, int CardId) {
  // Card 3 of the soldiers is "SoldierCard3" and its level "SoldierCardLevel3"; the word Level
  // keeps counts and levels apart. Changing a prefix would make saved cards read as 0.
  return (Type ? "SoldierCard" : "SkillCard") + std::to_string(CardId);
}

std::string CardLevelKey(bool Type, int CardId) {
  return (Type ? "SoldierCardLevel" : "SkillCardLevel") + std::to_string(CardId);
}

}  // namespace

int SaveLoadManager::GetFakeLevel() { return Read("fakeLevel", 1); }
void SaveLoadManager::IncreaseFakeLevel() {
  PlayerPrefs::SetInt("fakeLevel", SaturatingAdd(GetFakeLevel(), 1));
}
int SaveLoadManager::GetCurrentPlayedLevel() { return Read("CurrentPlayed", 1); }
void SaveLoadManager::SetCurrentPlayedLevel(int value) { PlayerPrefs::SetInt("CurrentPlayed", value); }
int SaveLoadManager::GetLastPlayedLevel() { return Read("lastPlayedLevel", 1); }
void SaveLoadManager::SetLastPlayedLevel(int i) { PlayerPrefs::SetInt("lastPlayedLevel", i); }

int SaveLoadManager::GetMoney() { return Read("money", 0); }
void SaveLoadManager::AddMoney(int amount) {
  PlayerPrefs::SetInt("money", SaturatingAdd(amount, GetMoney()));
}
void SaveLoadManager::UseMoney(int amount) {
  // The result may go below zero: 30 less 50 is stored as -20. Only the int minimum stops it.
  PlayerPrefs::SetInt("money", SaturatingSub(GetMoney(), amount));
}
void SaveLoadManager::SetMoney(int amount) { PlayerPrefs::SetInt("money", amount); }

void SaveLoadManager::SetSoundVolume(float i) { PlayerPrefs::SetFloat("soundVolume", i); }
float SaveLoadManager::getSoundVolume() {
  // Does not use Read, which handles ints only; an absent key means full volume, 1.0.
  if (!PlayerPrefs::HasKey("soundVolume")) return 1.0f;
  return PlayerPrefs::GetFloat("soundVolume", 1.0f);
}
void SaveLoadManager::SetHapticState(int i) { PlayerPrefs::SetInt("hapticState", i); }
// Compares with 1 exactly, so a stored 2 reads as off just like 0.
bool SaveLoadManager::GetHapticState() { return Read("hapticState", 1) == 1; }
void SaveLoadManager::SetRateUsShowed() { PlayerPrefs::SetInt("rateUs", 1); }
bool SaveLoadManager::IsRateUsShowed() { return Read("rateUs", 0) == 1; }

int SaveLoadManager::GetIncrementalLevel(int id) {
  const char* key = IncrementalKey(id);
  return key ? Read(key, 0) : 0;
}
void SaveLoadManager::IncreaseIncrementalLevel(int id) {
  // An unknown id has no key, so nothing is written for it.
  if (const char* key = IncrementalKey(id))
    PlayerPrefs::SetInt(key, SaturatingAdd(GetIncrementalLevel(id), 1));
}

int SaveLoadManager::GetCardData(bool Type, int CardId) { return Read(CardKey(Type, CardId), 0); }
void SaveLoadManager::AddCardData(bool Type, int CardId, int amount) {
  // The amount is added to the stored count, unlike SetCardUpgradedLevel, which replaces the
  // level.
  PlayerPrefs::SetInt(CardKey(Type, CardId), SaturatingAdd(GetCardData(Type, CardId), amount));
}
int SaveLoadManager::GetCardUpgradedLevel(bool Type, int CardId) {
  return Read(CardLevelKey(Type, CardId), 0);
}
void SaveLoadManager::SetCardUpgradedLevel(bool Type, int CardId, int level) {
  PlayerPrefs::SetInt(CardLevelKey(Type, CardId), level);
}

void SaveLoadManager::SetTutorialShowed() { PlayerPrefs::SetInt("Tutorial", 1); }
// True until SetTutorialShowed has stored 1, despite the name; the trench and menu queries below
// are inverted in the same way.
bool SaveLoadManager::IsTutorialShowed() { return Read("Tutorial", 0) != 1; }
void SaveLoadManager::SetTrenchTutorialShowed() { PlayerPrefs::SetInt("TrenchTutorial", 1); }
bool SaveLoadManager::IsTrenchTutorialShowed() { return Read("TrenchTutorial", 0) != 1; }
void SaveLoadManager::SetTutorialMenuShowed() { PlayerPrefs::SetInt("TutorialMenu", 1); }
bool SaveLoadManager::IsTutorialMenuShowed() { return Read("TutorialMenu", 0) != 1; }
void SaveLoadManager::SetTutorial_MenuTrigger(int value) { PlayerPrefs::SetInt("MenuTrigger", value); }
// Not inverted: an absent key reads 0 and gives false.
bool SaveLoadManager::IsTutorial_MenuTriggerShowed() { return Read("MenuTrigger", 0) == 1; }
int SaveLoadManager::GetTutorialState() { return Read("TutorialState", 0); }
void SaveLoadManager::SetTutorialState(int value) { PlayerPrefs::SetInt("TutorialState", value); }

}  // namespace game
