#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Trace.h"

namespace app {

struct BattleOutcome;

// What one battle came to in numbers, counted from its trace events while it runs: one row
// of a sweep's battles.csv.
class BattleStats : public engine::Trace::Listener {
 public:
  static constexpr int kKinds = 5;
  using PerKind = std::array<int, kKinds>;

  void OnEvent(std::string_view event, std::initializer_list<engine::Trace::Field> fields) override;

  // Card levels of the player's kinds, read from the store the battle played on.
  void ReadCardLevels();

  PerKind spawnsPlayer{}, spawnsEnemy{};
  PerKind boughtSoldiers{}, boughtSkills{};
  PerKind spentSoldiers{}, spentSkills{};  // money
  PerKind killsBySoldier{}, killsBySkill{};  // enemies the player's soldiers and skills killed, by kind
  PerKind killsByEnemy{};                    // the player's soldiers the enemy's killed, by kind
  PerKind soldierLevels{}, skillLevels{};

  static std::string CsvHeader();
  std::string CsvRow(const BattleOutcome& outcome, uint64_t seed, const std::string& player) const;
};

}  // namespace app
