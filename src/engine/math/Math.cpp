/*
 * Does the scalar, vector and rotation arithmetic behind the engine's interpolation and angle
 * helpers. The functions keep no state, and angles are in radians only inside them. Degenerate
 * input gets a fixed answer: Normalized returns zero for a very short vector, and AngleAxis and
 * LookRotation answer that zero with the identity.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace Mathf {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself stops overshoot and rounding drift: 9 towards 10 by 3 gives 10,
  // not 12.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
// Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
bool Approximately(float a, float b) {
  // The tolerance grows with the larger value, about 0.001 at 1000, and 1e-7 keeps it above zero
  // near zero.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
}
}  // namespace Mathf

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  Vector3 d = target - current;
  float dist = glm::length(d);
  if (dist <= maxDistanceDelta || dist == 0.0f) return target;
  return current + d / dist * maxDistanceDelta;
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }

Vector3 Normalized(Vector3 v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vector3(0.0f);
}

float Magnitude(Vector3 v) { return glm::length(v); }
float Distance(Vector3 a, Vector3 b) { return glm::length(a - b); }

Vector3 ClampMagnitude(Vector3 v, float maxLength) {
  float len = glm::length(v);
  return len > maxLength && len > 0.0f ? v * (maxLength / len) : v;
}

Vector3 Slerp(Vector3 a, Vector3 b, float t) {
  t = Mathf::Clamp01(t);
  float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
  Vector3 na = a / la, nb = b / lb;
  float dot = Mathf::Clamp(glm::dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(dot) * t;
  // Taking away the part of nb along na leaves the direction to turn towards, at right angles to
  // na, so cos and sin of theta trace the arc.
  Vector3 rel = nb - na * dot;
  float relLen = glm::length(rel);
  if (relLen < 1e-6f) {
    if (dot > 0.0f) return Lerp(a, b, t);
    // Opposite directions: turn about any axis perpendicular to a.
    Vector3 axis = std::fabs(na.x) < 0.9f ? glm::cross(na, Vec3::right) : glm::cross(na, Vec3::up);
    rel = glm::normalize(axis);
  } else {
    rel /= relLen;
  }
  Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
  return dir * Mathf::LerpUnclamped(la, lb, t);
}

Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

Quaternion AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = Normalized(axis);
  if (n == Vector3(0.0f)) return Identity();
  return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Euler(Vector3 d) {
  // The rightmost factor acts first: z, then x, then y. EulerAngles takes this same product apart,
  // so the two must change together.
  return AngleAxis(d.y, Vec3::up) * AngleAxis(d.x, Vec3::right) * AngleAxis(d.z, Vec3::forward);
}
Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative remainder plus 360 can round to exactly 360, which has to become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vector3 EulerAngles(Quaternion q) {
  // R = Ry * Rx * Rz; m[col][row] in GLM.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float sx = Mathf::Clamp(-m[2][1], -1.0f, 1.0f);  // -R(1,2)
  float x = std::asin(sx);
  float y, z;
  // Near x = 90 or -90 degrees both atan2 arguments shrink towards zero and y and z turn about the
  // same line, so only their combination can be found.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);  // R(0,2), R(2,2)
    z = std::atan2(m[0][1], m[1][1]);  // R(1,0), R(1,1)
  } else {
    // Gimbal lock: fold z into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = Normalized(forward);
  if (f == Vector3(0.0f)) return Identity();
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward parallel to up: pick any right axis.
    r = glm::cross(std::fabs(f.x) < 0.9f ? Vec3::right : Vec3::forward, f);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(Quaternion a, Quaternion b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

float Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

float Angle(Vector3 from, Vector3 to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  // A zero angle would divide by zero below. Otherwise 30 degrees allowed out of 90 gives t = 1/3.
  if (angle == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
