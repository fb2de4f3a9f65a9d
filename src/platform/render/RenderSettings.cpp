/*
 * Reads the renderer's look from JSON: light, colours, font, sprite shapes, soldier motion,
 * shadows and detail levels. Load and Parse both end in Read, which starts from a default
 * RenderSettings and overwrites what the document gives, passing the motion, shadow and detail
 * sections to their own readers. Those readers use the current value of a field as its fallback,
 * so a partial document keeps the remaining defaults. Unknown keys and values out of range are
 * reported through JsonField::Fail, and Sprite later looks up a shape by name.
 */
#include "platform/render/RenderSettings.h"

#include <fmt/format.h>

#include "engine/core/JsonField.h"

namespace platform {

namespace {

// Swings, bobs and tilts of the soldier model (degrees or metres): room for any pose, none
// for a slip of the keyboard that would throw a limb across the field.
float Motion(const engine::JsonField& m, const char* key, float fallback) {
  const float v = m.Number(key, fallback);
  // Written as a negated range so that NaN fails as well: both comparisons are false for it.
  if (!(v >= -360.0f && v <= 360.0f)) m[key].Fail("must be between -360 and 360");
  return v;
}

using engine::JsonField;

void ReadMotion(const JsonField& m, MotionSettings& out) {
  m.AllowOnly({"parts", "pivots", "runLegSwing", "runArmSwing", "runBob", "idleBreath", "attackRecoil", "attackKick",
               "dropCrouch", "climbArmRaise", "stunSway", "winJump", "deadTilt"});
  // One table serves both sections below. A new role needs its key here and in both AllowOnly
  // lists: missing there it is refused, missing here it is accepted but has no effect.
  static const std::pair<const char*, MotionRole> kRoles[] = {
      {"body", MotionRole::Body}, {"head", MotionRole::Head}, {"legL", MotionRole::LegL}, {"legR", MotionRole::LegR},
      {"armL", MotionRole::ArmL}, {"armR", MotionRole::ArmR}, {"gun", MotionRole::Gun}};
  if (m.Has("parts")) {
    JsonField p = m["parts"];
    p.AllowOnly({"body", "head", "legL", "legR", "armL", "armR", "gun"});
    for (const auto& [key, role] : kRoles) {
      if (!p.Has(key)) continue;
      JsonField names = p[key];
      // Several model parts may share a role. A name listed under two roles ends up with the one
      // later in kRoles, so a part under both "body" and "gun" becomes Gun.
      for (size_t i = 0; i < names.Size(); ++i) out.roles[names.At(i).String()] = role;
    }
  }
  if (m.Has("pivots")) {
    JsonField p = m["pivots"];
    p.AllowOnly({"body", "head", "legL", "legR", "armL", "armR", "gun"});
    // The role's number is the index into pivots, so that container must have room for the highest
    // role. Keys left out keep the pivot already there.
    for (const auto& [key, role] : kRoles)
      if (p.Has(key)) out.pivots[static_cast<int>(role)] = p[key].Vec3();
  }
  // The field is passed as its own fallback, so a missing key leaves it unchanged, though it still
  // goes through the range check.
  out.runLegSwing = Motion(m, "runLegSwing", out.runLegSwing);
  out.runArmSwing = Motion(m, "runArmSwing", out.runArmSwing);
  out.runBob = Motion(m, "runBob", out.runBob);
  out.idleBreath = Motion(m, "idleBreath", out.idleBreath);
  out.attackRecoil = Motion(m, "attackRecoil", out.attackRecoil);
  out.attackKick = Motion(m, "attackKick", out.attackKick);
  out.dropCrouch = Motion(m, "dropCrouch", out.dropCrouch);
  out.climbArmRaise = Motion(m, "climbArmRaise", out.climbArmRaise);
  out.stunSway = Motion(m, "stunSway", out.stunSway);
  out.winJump = Motion(m, "winJump", out.winJump);
  out.deadTilt = Motion(m, "deadTilt", out.deadTilt);
}

void ReadShadows(const JsonField& f, ShadowSettings& out) {
  f.AllowOnly({"enabled", "mapSize", "strength", "softness", "normalOffset", "slopeBias", "maxDistance",
               "casterHeight", "redrawEvery", "onSoftwareRenderer"});
  out.enabled = f.Boolean("enabled", out.enabled);
  out.onSoftwareRenderer = f.Boolean("onSoftwareRenderer", out.onSoftwareRenderer);
  out.mapSize = f.Integer("mapSize", out.mapSize);
  // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1000 & 999 is
  // 992. The lower bound also rules out zero, which would pass the bit test.
  if (out.mapSize < 256 || out.mapSize > 4096 || (out.mapSize & (out.mapSize - 1)) != 0)
    f["mapSize"].Fail("must be a power of two from 256 to 4096");
  out.redrawEvery = f.Integer("redrawEvery", out.redrawEvery);
  if (out.redrawEvery < 1 || out.redrawEvery > 4) f["redrawEvery"].Fail("must be between 1 and 4");
  // Reads one number and checks it against inclusive limits, which also appear in the error text.
  // The fallback is checked too, so a default outside its limits would fail even when the key is
  // absent.
  auto range = [&f](const char* key, float value, float lo, float hi) {
    float v = f.Number(key, value);
    if (v < lo || v > hi) f[key].Fail(fmt::format("must be between {} and {}", lo, hi));
    return v;
  };
  out.strength = range("strength", out.strength, 0.0f, 1.0f);
  out.softness = range("softness", out.softness, 0.0f, 4.0f);
  out.normalOffset = range("normalOffset", out.normalOffset, 0.0f, 8.0f);
  out.slopeBias = range("slopeBias", out.slopeBias, 0.0f, 8.0f);
  out.maxDistance = range("maxDistance", out.maxDistance, 5.0f, 1000.0f);
  out.casterHeight = range("casterHeight", out.casterHeight, 0.5f, 100.0f);
}

void ReadDetail(const JsonField& f, DetailSettings& out) {
  f.AllowOnly({"modelHeight", "lowBelowPixels", "coarseBelowPixels"});
  auto range = [&f](const char* key, float value, float lo, float hi) {
    float v = f.Number(key, value);
    if (!(v >= lo && v <= hi)) f[key].Fail(fmt::format("must be between {} and {}", lo, hi));
    return v;
  };
  // The height must be above zero, with 0.1 as the least, while the two pixel thresholds may be 0.
  out.modelHeight = range("modelHeight", out.modelHeight, 0.1f, 100.0f);
  out.lowBelowPixels = range("lowBelowPixels", out.lowBelowPixels, 0.0f, 10000.0f);
  out.coarseBelowPixels = range("coarseBelowPixels", out.coarseBelowPixels, 0.0f, 10000.0f);
}

RenderSettings Read(const nlohmann::json& doc, const std::string& source) {
  // Starts from the defaults, so an empty object yields a complete set of settings.
  RenderSettings s;
  JsonField root(doc, source);
  root.AllowOnly({"light", "ambient", "fallbackColor", "particleColor", "font", "fontPixels", "sprites", "motion", "shadows", "detail"});
  if (root.Has("light")) {
    JsonField l = root["light"];
    l.AllowOnly({"direction", "color", "intensity"});
    s.lightDirection = l.Vec3("direction", s.lightDirection);
    // A vector this short gives no usable direction. Longer ones are stored as written, without
    // being normalised here.
    if (engine::Magnitude(s.lightDirection) < 1e-4f) l["direction"].Fail("must not be zero");
    // The colour is read with four components; converting to Vector3 drops its alpha.
    if (l.Has("color")) s.lightColor = engine::Vector3(l["color"].Colour());
    s.lightIntensity = l.Number("intensity", s.lightIntensity);
    if (!(s.lightIntensity >= 0.0f && s.lightIntensity <= 100.0f)) l["intensity"].Fail("must be between 0 and 100");
  }
  if (root.Has("ambient")) s.ambient = engine::Vector3(root["ambient"].Colour());
  if (root.Has("fallbackColor")) s.fallbackColor = root["fallbackColor"].Colour();
  if (root.Has("particleColor")) s.particleColor = root["particleColor"].Colour();
  s.font = root.String("font", s.font);
  s.fontPixels = root.Number("fontPixels", s.fontPixels);
  if (s.fontPixels < 8.0f || s.fontPixels > 128.0f) root["fontPixels"].Fail("must be between 8 and 128");
  if (root.Has("sprites")) {
    JsonField sprites = root["sprites"];
    sprites.ExpectObject();
    for (const auto& [name, value] : sprites.json().items()) {
      // Going through `sprites[name]` rather than the raw value keeps the JsonField checks and
      // error reports for this entry.
      JsonField sp = sprites[name];
      sp.AllowOnly({"shape", "corner"});
      SpriteShape shape;
      std::string kind = sp["shape"].String();
      if (kind == "rect") shape.kind = SpriteShape::Kind::Rect;
      else if (kind == "rounded") shape.kind = SpriteShape::Kind::Rounded;
      else if (kind == "circle") shape.kind = SpriteShape::Kind::Circle;
      else sp["shape"].Fail("must be \"rect\", \"rounded\" or \"circle\"");
      // HudRenderer multiplies the corner by the shape's shorter side, so the limit of 0.5 gives
      // fully round ends: a 200 by 40 image gets a radius of 20. The key is accepted for the other
      // shapes too, where HudRenderer doesn't use it.
      shape.corner = sp.Number("corner", 0.25f);
      if (shape.corner < 0.0f || shape.corner > 0.5f) sp["corner"].Fail("must be between 0 and 0.5");
      s.sprites.emplace(name, shape);
    }
  }
  // The sections are filled in place, so `s.motion`, `s.shadows` and `s.detail` serve as both
  // defaults and results.
  if (root.Has("motion")) ReadMotion(root["motion"], s.motion);
  if (root.Has("shadows")) ReadShadows(root["shadows"], s.shadows);
  if (root.Has("detail")) ReadDetail(root["detail"], s.detail);
  return s;
}
}  // namespace

// The path is passed a second time as the source name for error messages.
RenderSettings RenderSettings::Load(const std::string& path) { return Read(JsonField::ReadFile(path), path); }

RenderSettings RenderSettings::Parse(const std::string& jsonText, const std::string& source) {
  return Read(JsonField::ParseText(jsonText, source), source);
}

// A name without an entry gets a default SpriteShape, so sprites need no entry to be drawn.
// Returning by value means the caller holds no reference into the map.
SpriteShape RenderSettings::Sprite(const std::string& name) const {
  auto it = sprites.find(name);
  return it == sprites.end() ? SpriteShape{} : it->second;
}

}  // namespace platform
