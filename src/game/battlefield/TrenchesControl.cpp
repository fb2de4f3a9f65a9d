#include "game/battlefield/TrenchesControl.h"

#include "engine/core/GameObject.h"

namespace game {

void TrenchesControl::Start() { GetComponents(); }
void TrenchesControl::GetComponents() {}
void TrenchesControl::SetTrenchesOwned(bool Owner) { trenchesOwnerPlayer = Owner; }
void TrenchesControl::AddSoldier(SoldierMovement* Soldier) { (void)Soldier; }
void TrenchesControl::RemoveSoldier(SoldierMovement* Soldier) { (void)Soldier; }
void TrenchesControl::RemoveSoldiers() { soldiers.clear(); }
void TrenchesControl::UpButtonEvent() {}
void TrenchesControl::DownButtonEvent() {}
void TrenchesControl::PassButtonEvent() { pass = !pass; }
void TrenchesControl::ClickTrench() {}
void TrenchesControl::MouseUpEvent() {}
void TrenchesControl::SetTargetTrench(bool value, engine::GameObject* area) { (void)value; targetArea = area; }
void TrenchesControl::UpdateTrench() {}

}  // namespace game
