/*
 * Turns a battle's trace events into counters per kind and prints them as one CSV row. OnEvent
 * adds to the counters while the battle runs, ReadCardLevels fills the two level arrays from the
 * store, and CsvRow joins all of them with the battle's outcome. CsvHeader and CsvRow spell out
 * the same columns separately, so a column added to one must go into the other at the same place.
 */
#include "app/BattleStats.h"

#include <fmt/format.h>

#include "app/SimCommand.h"
#include "game/persistence/SaveLoadManager.h"

namespace app {

namespace {

using Field = engine::Trace::Field;

// The pointer leads into the caller's list, so it is good only while the event is being handled.
const Field* Find(std::initializer_list<Field> fields, std::string_view key) {
  for (const Field& f : fields)
    if (f.key == key) return &f;
  return nullptr;
}
std::string_view Text(std::initializer_list<Field> fields, std::string_view key) {
  const Field* f = Find(fields, key);
  return f && f->kind == Field::Kind::String ? f->text : std::string_view();
}
// A missing or non-integer field gives -1, which as a kind is out of range and makes Count do
// nothing.
int Number(std::initializer_list<Field> fields, std::string_view key) {
  const Field* f = Find(fields, key);
  return f && f->kind == Field::Kind::Int ? static_cast<int>(f->number) : -1;
}
void Count(BattleStats::PerKind& counts, int kind, int amount = 1) {
  if (kind >= 0 && kind < BattleStats::kKinds) counts[static_cast<size_t>(kind)] += amount;
}

// Each name brings its own leading comma, so the row must already have a first column:
// "spawn_enemy" adds ",spawn_enemy_0" to ",spawn_enemy_4".
void Columns(std::string& out, const char* prefix) {
  for (int k = 0; k < BattleStats::kKinds; ++k) out += fmt::format(",{}_{}", prefix, k);
}
void Values(std::string& out, const BattleStats::PerKind& v) {
  for (int n : v) out += fmt::format(",{}", n);
}

}  // namespace

void BattleStats::OnEvent(std::string_view event, std::initializer_list<Field> fields) {
  if (event == "spawn") {
    Count(Text(fields, "side") == "player" ? spawnsPlayer : spawnsEnemy, Number(fields, "kind"));
  } else if (event == "purchase") {
    const bool soldier = Text(fields, "what") == "soldier";
    const int kind = Number(fields, "kind");
    Count(soldier ? boughtSoldiers : boughtSkills, kind);
    // One purchase feeds two arrays: a soldier of kind 2 at price 30 adds 1 to boughtSoldiers[2]
    // and 30 to spentSoldiers[2].
    Count(soldier ? spentSoldiers : spentSkills, kind, Number(fields, "price"));
  } else if (event == "death") {
    const std::string_view killer = Text(fields, "killer");
    const int kind = Number(fields, "killer_kind");
    const bool byPlayer = Text(fields, "killer_side") == "player";
    const bool victimEnemy = Text(fields, "side") == "enemy";
    // The index is the killer's kind, not the victim's. A player's soldier killed by a skill fits
    // none of the three cases and is not counted.
    if (killer == "soldier" && byPlayer && victimEnemy) Count(killsBySoldier, kind);
    if (killer == "skill" && byPlayer && victimEnemy) Count(killsBySkill, kind);
    if (killer == "soldier" && !byPlayer && !victimEnemy) Count(killsByEnemy, kind);
  }
}

void BattleStats::ReadCardLevels() {
  for (int k = 0; k < kKinds; ++k) {
    soldierLevels[static_cast<size_t>(k)] = game::SaveLoadManager::GetCardUpgradedLevel(true, k);
    skillLevels[static_cast<size_t>(k)] = game::SaveLoadManager::GetCardUpgradedLevel(false, k);
  }
}

std::string BattleStats::CsvHeader() {
  std::string h = "stage,scene,seed,player,result,clock,spawned_player,spawned_enemy";
  Columns(h, "spawn_player");
  Columns(h, "spawn_enemy");
  Columns(h, "bought_soldier");
  Columns(h, "bought_skill");
  Columns(h, "spent_soldier");
  Columns(h, "spent_skill");
  Columns(h, "kills_by_soldier");
  Columns(h, "kills_by_skill");
  Columns(h, "kills_by_enemy");
  Columns(h, "level_soldier");
  Columns(h, "level_skill");
  return h;
}

std::string BattleStats::CsvRow(const BattleOutcome& o, uint64_t seed, const std::string& player) const {
  std::string r = fmt::format("{},{},{},{},{},{:.2f},{},{}", o.stage, o.scene, seed, player, o.result, o.clock,
                              o.spawnedPlayer, o.spawnedEnemy);
  // Same order as the Columns calls in CsvHeader: 8 leading fields and 11 arrays of 5 make 63
  // columns.
  for (const PerKind* v : {&spawnsPlayer, &spawnsEnemy, &boughtSoldiers, &boughtSkills, &spentSoldiers, &spentSkills,
                           &killsBySoldier, &killsBySkill, &killsByEnemy, &soldierLevels, &skillLevels})
    Values(r, *v);
  return r;
}

}  // namespace app
