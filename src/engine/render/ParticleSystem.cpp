/*
 * Computes the live particles of an effect from the clock instead of stepping them. Play and Stop
 * only record times; EmissionEnd turns those into the end of the emission window, and the state
 * queries compare the clock with it. GetParticles works out which birth times are still alive and
 * has Make rebuild each particle from its cycle, index and seed. Changing a setting therefore also
 * reshapes particles already in flight.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"

namespace engine {

namespace {
// Stands for "emission has no end" and, negated, for "never cleared".
constexpr double kForever = std::numeric_limits<double>::infinity();

// A counter-based hash: the same inputs give the same particle on every run and machine,
// without drawing from the game's random sequence.
uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

// Folds both halves of the 64-bit cycle and index into the hash. Keeping 24 bits matches a float's
// precision, so the result cannot round up to 1.
float Unit(uint32_t seed, int64_t cycle, int64_t index, uint32_t channel) {
  uint32_t h = Mix(seed ^ 0x9e3779b9U);
  h = Mix(h ^ static_cast<uint32_t>(cycle) ^ (static_cast<uint32_t>(cycle >> 32) * 0x85ebca6bU));
  h = Mix(h ^ static_cast<uint32_t>(index) ^ (static_cast<uint32_t>(index >> 32) * 0xc2b2ae35U));
  h = Mix(h ^ channel);
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);  // [0, 1)
}
}  // namespace

double ParticleSystem::Now() const { return useUnscaledTime ? Time::unscaledTime() : Time::time(); }

// The floor keeps the divisions by cycle length in GetParticles finite.
float ParticleSystem::Duration() const { return std::max(duration, 0.001f); }

void ParticleSystem::Play() {
  played_ = true;
  stopped_ = false;
  start_ = Now() + std::max(0.0f, startDelay);
  // Forgets a clear from the previous run, which must not hide particles of this one.
  clearTime_ = -kForever;
}

void ParticleSystem::Stop(bool clear) {
  if (!played_) return;
  // A repeated Stop keeps the first stop time, yet can still clear what is left.
  if (!stopped_) {
    stopped_ = true;
    stopTime_ = Now();
  }
  if (clear) clearTime_ = Now();
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

double ParticleSystem::EmissionEnd() const {
  if (!played_) return -kForever;
  double natural = loop ? kForever : start_ + Duration();
  // A stop during the start delay yields start_ itself, an empty window, so nothing is ever born.
  return stopped_ ? std::min(natural, std::max(stopTime_, start_)) : natural;
}

bool ParticleSystem::isPlaying() const {
  if (!played_ || stopped_) return false;
  return loop || Now() < start_ + Duration() + std::max(0.0f, startLifetime);
}

bool ParticleSystem::isEmitting() const { return played_ && !stopped_ && Now() < EmissionEnd(); }

bool ParticleSystem::IsAlive() const {
  if (!played_) return false;
  double end = EmissionEnd();
  // Nothing can show if the clear came at or after the end of emission, or if the window is empty.
  if (end <= clearTime_ || end <= start_) return false;
  return Now() < end + std::max(0.0f, startLifetime);
}

float ParticleSystem::time() const { return played_ ? static_cast<float>(Now() - start_) : 0.0f; }

ParticleSystem::Particle ParticleSystem::Make(int64_t cycle, int64_t index, double emitted, double now) const {
  float u = Unit(seed, cycle, index, 1), v = Unit(seed, cycle, index, 2), w = Unit(seed, cycle, index, 3);
  float phi = 2.0f * Mathf::PI * v;
  Vector3 dir, origin;
  if (shape == ParticleShape::Cone) {
    // A cosine drawn evenly between cosMax and 1 spreads directions evenly over the cone's solid
    // angle. With coneAngle 90 and u 0.5, cosT is 0.5, which is 60 degrees off the axis.
    float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    float cosT = 1.0f - u * (1.0f - cosMax);
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    dir = Vector3(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
    // The square root spreads origins evenly over the disc; a plain w would crowd the centre.
    // Sharing phi with the direction makes particles lean away from the axis.
    float r = shapeRadius * std::sqrt(w);
    origin = Vector3(r * std::cos(phi), 0.0f, r * std::sin(phi));
  } else {
    float z = 2.0f * u - 1.0f;
    float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    dir = Vector3(s * std::cos(phi), z, s * std::sin(phi));
    // The cube root does the same for a ball's volume.
    origin = dir * (shapeRadius * std::cbrt(w));
  }
  float age = static_cast<float>(now - emitted);
  float lifetime = std::max(startLifetime, 1e-6f);
  Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
  Particle p;
  // Closed-form motion, so no earlier frame is needed: at age 2 with gravityModifier 1 the drop is
  // 0.5 * 9.81 * 4 = 19.62.
  p.position = origin + dir * (startSpeed * age) + gravity * (0.5f * age * age);
  p.color = startColor;
  p.size = startSize;
  p.age = age;
  p.normalizedAge = std::clamp(age / lifetime, 0.0f, 1.0f);
  return p;
}

void ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out.clear();
  if (!played_ || startLifetime <= 0.0f) return;
  const double now = Now(), end = EmissionEnd(), cycleLength = Duration();
  // Born in (now - lifetime, now], before the emission ended and after any clear.
  const double bornAfter = std::max({now - startLifetime, clearTime_, start_});
  const double bornBy = std::min(now, end);
  if (bornBy < start_) return;
  // Skips cycles too old to matter. Looping from start 0 with duration 1, lifetime 1.5 and now
  // 5.25, births lie between 3.75 and 5.25, so only cycles 3 to 5 are visited.
  int64_t firstCycle = std::max<int64_t>(0, static_cast<int64_t>(std::floor((bornAfter - start_) / cycleLength)));
  int64_t lastCycle = static_cast<int64_t>(std::floor((bornBy - start_) / cycleLength));
  // A finished one-shot has bornBy at start_ + duration, which would floor to cycle 1.
  if (!loop) lastCycle = std::min<int64_t>(lastCycle, 0);
  const size_t cap = static_cast<size_t>(std::max(0, maxParticles));
  auto born = [&](double t) {
    return t > now - startLifetime && t >= start_ && t >= clearTime_ && t <= now && t < end;
  };
  for (int64_t c = firstCycle; c <= lastCycle && out.size() < cap; ++c) {
    const double cycleStart = start_ + static_cast<double>(c) * cycleLength;
    // Burst particles carry negative indices so they never share a seed with rate particles.
    if (born(cycleStart))
      for (int i = 0; i < burstCount && out.size() < cap; ++i) out.push_back(Make(c, -1 - i, cycleStart, now));
    if (emissionRate <= 0.0f) continue;
    const double gap = 1.0 / emissionRate;
    // First rate particle not before bornAfter: at 10 per second, cycle start 3 and bornAfter
    // 3.75, k is ceil(7.5) = 8, born at 3.8.
    int64_t k = std::max<int64_t>(0, static_cast<int64_t>(std::ceil((bornAfter - cycleStart) / gap)));
    for (;; ++k) {
      double t = cycleStart + static_cast<double>(k) * gap;
      // A birth on the cycle's end belongs to the next cycle, whose k restarts at 0. Once the cap
      // is hit, the later births are the ones left out.
      if (t >= cycleStart + cycleLength || t > bornBy || out.size() >= cap) break;
      if (born(t)) out.push_back(Make(c, k, t, now));
    }
  }
}

// Builds the whole list to count it, so it costs as much as GetParticles.
int ParticleSystem::particleCount() const {
  std::vector<Particle> particles;
  GetParticles(particles);
  return static_cast<int>(particles.size());
}

}  // namespace engine
