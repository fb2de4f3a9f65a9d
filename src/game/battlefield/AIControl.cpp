#include "game/battlefield/AIControl.h"

#include "game/battlefield/TrenchesControl.h"

namespace game {

void AIControl::Start() { GetComponents(); }
void AIControl::GetComponents() {}
void AIControl::GameStart() {}
void AIControl::GameEnd() {}
void AIControl::AddTrenche(TrenchesControl* trenche) { trenchesControls.push_back(trenche); }
void AIControl::RemoveTrenche(TrenchesControl* trenche) { (void)trenche; }
void AIControl::ChangeStrategy() {}
int AIControl::SpawnBound() const { return 1; }
engine::Routine AIControl::Spawn() { co_return; }
engine::Routine AIControl::Attack() { co_return; }
engine::Routine AIControl::AttackStrategy() { co_return; }

}  // namespace game
