#pragma once

namespace game {

// The one place progress and settings are read and written. Every call goes straight
// to the preference store (no copy in memory), so what one scene writes the next
// scene reads. Getters never write; read-modify-write operations read through their
// own getter, so an absent key counts as its default.
class SaveLoadManager {
 public:
  SaveLoadManager() = delete;

  // Stage number reached, from 1 without bound.
  static int GetFakeLevel();
  static void IncreaseFakeLevel();
  // Stage number of the battle being played.
  static int GetCurrentPlayedLevel();
  static void SetCurrentPlayedLevel(int value);
  // Build index of the battle scene to play.
  static int GetLastPlayedLevel();
  static void SetLastPlayedLevel(int i);

  // The battle's money. UseMoney does not check the balance: callers only offer what
  // the balance covers.
  static int GetMoney();
  static void AddMoney(int amount);
  static void UseMoney(int amount);
  static void SetMoney(int amount);

  static void SetSoundVolume(float i);
  static float getSoundVolume();
  // Only 1 is on; absent reads as on.
  static void SetHapticState(int i);
  static bool GetHapticState();
  static void SetRateUsShowed();
  static bool IsRateUsShowed();

  // Ids 0, 1 and 2; any other id reads 0 and writes nothing.
  static int GetIncrementalLevel(int id);
  static void IncreaseIncrementalLevel(int id);

  // Type true is a soldier card, false a skill card.
  static int GetCardData(bool Type, int CardId);
  static void AddCardData(bool Type, int CardId, int amount);
  // 0 is locked; 1 and up unlocked at that level.
  static int GetCardUpgradedLevel(bool Type, int CardId);
  static void SetCardUpgradedLevel(bool Type, int CardId, int level);

  // The Is...Showed queries answer whether the tutorial is still to be shown.
  static void SetTutorialShowed();
  static bool IsTutorialShowed();
  static void SetTrenchTutorialShowed();
  static bool IsTrenchTutorialShowed();
  static void SetTutorialMenuShowed();
  static bool IsTutorialMenuShowed();
  // The menu tutorial trigger has the opposite default: true only when armed with 1.
  static void SetTutorial_MenuTrigger(int value);
  static bool IsTutorial_MenuTriggerShowed();
  static int GetTutorialState();
  static void SetTutorialState(int value);
};

}  // namespace game
