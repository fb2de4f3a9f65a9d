#pragma once
// Math types and helpers in the game's convention: left-handed, y up, z forward,
// angles in degrees. GLM does the arithmetic; the helpers below give the results
// the game logic expects (rotating +z by +90 degrees about y gives +x).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
}  // namespace Vec3

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
// Unclamped t is clamped to [0, 1], as the game expects of a lerp.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
int FloorToInt(float v);
int RoundToInt(float v);
float Sign(float v);  // 1 for v >= 0, -1 otherwise
bool Approximately(float a, float b);
}  // namespace Mathf

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
Vector3 Lerp(Vector3 a, Vector3 b, float t);
Vector3 Normalized(Vector3 v);  // zero stays zero
float Magnitude(Vector3 v);
float Distance(Vector3 a, Vector3 b);
Vector3 ClampMagnitude(Vector3 v, float maxLength);
// Spherical interpolation of directions; magnitudes interpolate linearly.
Vector3 Slerp(Vector3 a, Vector3 b, float t);

Quaternion Identity();
Quaternion AngleAxis(float degrees, Vector3 axis);
// Rotation by z, then x, then y (degrees), the engine's Euler convention.
Quaternion Euler(Vector3 degrees);
Quaternion Euler(float x, float y, float z);
// Inverse of Euler: each angle in [0, 360).
Vector3 EulerAngles(Quaternion q);
// Rotation whose +z points along forward and whose +y is as close to up as possible.
Quaternion LookRotation(Vector3 forward, Vector3 up = Vec3::up);
Quaternion Slerp(Quaternion a, Quaternion b, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
float Angle(Quaternion a, Quaternion b);
float Angle(Vector3 from, Vector3 to);

}  // namespace engine
