#pragma once
#include <string_view>

namespace game {

// Sound names the game asks for by constant.
struct AudioNames {
  static constexpr std::string_view backgroundMusic = "backgroundMusic";
  static constexpr std::string_view growUp = "growUp";
  static constexpr std::string_view levelComplete = "levelComplete";
  static constexpr std::string_view pickup = "pickup";
  static constexpr std::string_view wrongDoor = "wrongDoor";
  static constexpr std::string_view levelFailed = "levelFailed";
};

}  // namespace game
