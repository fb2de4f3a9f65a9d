#pragma once
#include <map>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace platform {

// How a HUD image whose sprite names it is drawn: the renderer's shapes stand in for
// sprite art.
struct SpriteShape {
  enum class Kind { Rect, Rounded, Circle };
  Kind kind = Kind::Rect;
  float corner = 0.0f;  // rounded: corner radius as a fraction of the shorter side
};

// What a model part is to the procedural soldier motion.
enum class MotionRole { None, Body, Head, LegL, LegR, ArmL, ArmR, Gun };
inline constexpr int kMotionRoles = 8;

// Amplitudes of the procedural soldier motion (degrees and world units), which object
// names play which role, and the joint each role turns about (in the animator object's
// space: hips for legs, shoulders for arms).
struct MotionSettings {
  std::map<std::string, MotionRole, std::less<>> roles;
  engine::Vector3 pivots[kMotionRoles] = {};
  MotionRole RoleOf(std::string_view name) const {
    auto it = roles.find(name);
    return it == roles.end() ? MotionRole::None : it->second;
  }
  float runLegSwing = 35.0f, runArmSwing = 25.0f, runBob = 0.06f, idleBreath = 0.015f;
  float attackRecoil = 0.12f, attackKick = 8.0f, dropCrouch = 0.25f, climbArmRaise = 150.0f;
  float stunSway = 14.0f, winJump = 0.35f, deadTilt = 85.0f;
};

// Shadows of the directional light: a depth map from the light over the ground the main
// camera sees (up to `maxDistance` from it, and `casterHeight` above the ground), sampled
// with one filtered lookup (or four with `softness` above 0). Offsets are in shadow-map texels
// so they follow the map's resolution. The software renderer pays for every lookup in every
// pixel of the view, and for a larger map in each of them too: keep both small.
struct ShadowSettings {
  bool enabled = true;
  int mapSize = 512;           // texels a side, a power of two
  float strength = 0.45f;      // share of the direct light a shadow takes away
  float softness = 0.0f;       // the wider filter's radius in texels; 0 one lookup
  float normalOffset = 1.5f;   // receivers look up from this far out along their normal
  float slopeBias = 1.5f;      // depth pushed back on surfaces seen edge-on by the light
  float maxDistance = 70.0f;   // world units from the camera
  float casterHeight = 4.0f;   // tallest thing that casts, in world units
  // Frames a map is kept while the camera stands still: soldiers' shadows trail them by at
  // most this many frames less one.
  int redrawEvery = 3;
  // False: the window leaves shadows off on a software renderer (screenshots always draw them).
  bool onSoftwareRenderer = true;
};

// How many pixels tall things must stand on screen to get the finer meshes: the software
// renderer pays for every vertex of a soldier a few pixels tall as for one filling the view.
struct DetailSettings {
  float modelHeight = 2.0f;         // a posed model (a soldier) at scale 1, in world units
  float lowBelowPixels = 40.0f;     // posed models shorter than this are drawn in the Low meshes
  float coarseBelowPixels = 28.0f;  // round shapes smaller than this in the Coarse ones
};

// The look of the game that is not a material: light, fallback colours, the HUD font
// and sprite shapes. From data/render.json.
struct RenderSettings {
  engine::Vector3 lightDirection{-0.35f, -1.0f, 0.45f};  // the way the light travels
  engine::Vector3 lightColor{1.0f};
  float lightIntensity = 0.8f;
  engine::Vector3 ambient{0.5f};
  engine::Vector4 fallbackColor{0.8f, 0.8f, 0.8f, 1.0f};
  engine::Vector4 particleColor{1.0f};
  std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  float fontPixels = 48.0f;
  std::map<std::string, SpriteShape, std::less<>> sprites;
  MotionSettings motion;
  ShadowSettings shadows;
  DetailSettings detail;

  // DataError naming the file and field on bad input.
  static RenderSettings Load(const std::string& path);
  static RenderSettings Parse(const std::string& jsonText, const std::string& source);

  // Rect for an empty or unknown name.
  SpriteShape Sprite(const std::string& name) const;
};

}  // namespace platform
