#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

struct Material;

enum class ParticleShape {
  Sphere,  // outward in every direction from within shapeRadius
  Cone,    // within coneAngle of the emitter's up axis, from a disc of shapeRadius
};

// A particle effect as settings plus a clock. Nothing is simulated: every particle is a
// pure function of the play time, the settings and the seed, so the effect behaves the
// same headless and the renderer can draw it at any moment. Particles live in the
// emitter's space and move with it.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position;  // emitter space
    Vector4 color;
    float size;
    float age;          // seconds
    float normalizedAge;  // 0 at birth, 1 at death; renderers fade with it
  };

  float duration = 1.0f;  // of one emission cycle, > 0
  bool loop = false;
  bool playOnAwake = true;  // plays whenever the object becomes active
  float startDelay = 0.0f;
  float startLifetime = 1.0f;
  float startSpeed = 2.0f;
  float startSize = 0.2f;
  Vector4 startColor{1.0f};
  float emissionRate = 10.0f;  // particles per second while emitting
  int burstCount = 0;          // particles at the start of each cycle
  ParticleShape shape = ParticleShape::Sphere;
  float shapeRadius = 0.0f;
  float coneAngle = 25.0f;  // degrees
  float gravityModifier = 0.0f;  // 1 falls at 9.81 m/s^2 along the emitter's -y
  int maxParticles = 1000;
  uint32_t seed = 1;
  bool useUnscaledTime = false;
  const Material* material = nullptr;  // null: the renderer's plain particle look

  // Restarts from the beginning (after startDelay).
  void Play();
  // Ends emission; live particles finish unless `clear`.
  void Stop(bool clear = false);

  // True from Play until Stop, or for a one-shot until its last particle dies.
  bool isPlaying() const;
  bool isEmitting() const;
  // Particles may still be alive.
  bool IsAlive() const;
  // Neither playing nor showing particles (also true before the first Play).
  bool isStopped() const { return !isPlaying() && !IsAlive(); }
  bool hasPlayed() const { return played_; }
  // Seconds since emission began (negative during the start delay).
  float time() const;

  // The live particles now, oldest cycle first; at most maxParticles.
  void GetParticles(std::vector<Particle>& out) const;
  int particleCount() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  double Now() const;
  double EmissionEnd() const;
  float Duration() const;
  Particle Make(int64_t cycle, int64_t index, double emitted, double now) const;

  bool played_ = false;
  bool stopped_ = false;
  double start_ = 0.0;      // clock time emission begins
  double stopTime_ = 0.0;   // clock time of Stop
  double clearTime_ = -1e300;  // particles born before this are gone
};

}  // namespace engine
