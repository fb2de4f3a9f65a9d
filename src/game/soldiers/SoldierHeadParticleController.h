#pragma once
#include <array>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Particle effects over the soldier's head, by name: "Poison", "Stun" and "ShieldBroke"
// show for 3 s; "CommanderBuff" and "TrenchShield" until switched off.
class SoldierHeadParticleController : public engine::Behaviour {
 public:
  std::array<engine::ParticleSystem*, 5> HeadParticles{};
  engine::Coroutine HeadParticleRoutine;
  int Index = 0;

  // -1 for a name that is not in the table.
  static int IndexOf(std::string_view name);

  void PlaySelectedParticle(std::string_view name);
  void ParticleOpenClose(bool Activate, std::string_view name);
  void AllClose();
  bool IsShown(std::string_view name) const;

  engine::Routine CloseParticle(int i);
};

}  // namespace game
