// Writes the game's sound effects and music as 16-bit mono WAV files.
// Everything is synthesised from a fixed seed, so the output is the same on every run:
//   soundgen OUTPUT_DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

uint32_t g_noise = 0x12345678u;
float Noise() {
  g_noise ^= g_noise << 13;
  g_noise ^= g_noise >> 17;
  g_noise ^= g_noise << 5;
  return static_cast<float>(g_noise) / 2147483648.0f - 1.0f;
}

Samples Make(double seconds, const std::function<float(double t)>& f) {
  Samples s(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / kRate);
  return s;
}

float Env(double t, double attack, double length) {
  if (t < attack) return static_cast<float>(t / attack);
  double r = (t - attack) / std::max(1e-6, length - attack);
  return static_cast<float>(std::max(0.0, 1.0 - r));
}

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

float Square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0f : -1.0f; }
float Tri(double phase) {
  double p = std::fmod(phase, 1.0);
  return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}

// A melody over a bass line, `bars` bars of 8 eighth notes, looping cleanly.
Samples Music(const std::vector<int>& melody, const std::vector<int>& bass, double bpm) {
  double eighth = 30.0 / bpm;
  double length = eighth * melody.size();
  return Make(length, [&](double t) {
    size_t i = std::min(melody.size() - 1, static_cast<size_t>(t / eighth));
    double local = t - i * eighth;
    float lead = 0.0f;
    if (melody[i] > -100) lead = 0.22f * Square(Note(melody[i]) * t) * Env(local, 0.005, eighth);
    size_t b = std::min(bass.size() - 1, static_cast<size_t>(t / (eighth * 2)));
    double blocal = t - b * eighth * 2;
    float low = 0.30f * Tri(Note(bass[b] - 24) * t) * Env(blocal, 0.01, eighth * 2);
    float hat = (i % 2 == 1) ? 0.05f * Noise() * Env(local, 0.001, 0.04) : 0.0f;
    return lead + low + hat;
  });
}

bool WriteWav(const std::string& path, const Samples& s) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  for (float v : s) {
    float c = std::max(-1.0f, std::min(1.0f, v));
    int16_t q = static_cast<int16_t>(std::lround(c * 32000.0f));
    std::fwrite(&q, 2, 1, f);
  }
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  struct Sound {
    const char* name;
    Samples samples;
  };
  std::vector<Sound> sounds;
  sounds.push_back({"buttonClick", Make(0.06, [](double t) {
                      return 0.6f * static_cast<float>(std::sin(2 * kPi * 1800 * t)) * Env(t, 0.001, 0.06);
                    })});
  sounds.push_back({"purchase", Make(0.35, [](double t) {
                      double f = t < 0.09 ? Note(15) : Note(22);
                      return 0.45f * static_cast<float>(std::sin(2 * kPi * f * t)) * Env(t, 0.002, 0.35);
                    })});
  sounds.push_back({"pickup", Make(0.25, [](double t) {
                      double f = 900 + 2400 * t;
                      return 0.4f * static_cast<float>(std::sin(2 * kPi * f * t)) * Env(t, 0.002, 0.25);
                    })});
  sounds.push_back({"growUp", Make(0.7, [](double t) {
                      int step = static_cast<int>(t / 0.12);
                      static const int notes[] = {3, 7, 10, 15, 19, 22};
                      double f = Note(notes[std::min(step, 5)]);
                      return 0.35f * Square(f * t) * Env(t - step * 0.12, 0.003, 0.12) * 0.8f;
                    })});
  sounds.push_back({"levelComplete", Make(1.6, [](double t) {
                      static const int notes[] = {3, 7, 10, 15, 15, 19};
                      static const double at[] = {0, 0.15, 0.3, 0.45, 0.75, 0.9};
                      float v = 0;
                      for (int i = 0; i < 6; ++i)
                        if (t >= at[i]) v += 0.18f * Square(Note(notes[i]) * t) * Env(t - at[i], 0.005, 0.7);
                      return v;
                    })});
  sounds.push_back({"wrongDoor", Make(0.4, [](double t) {
                      return 0.4f * Square(110 * t) * Env(t, 0.005, 0.4);
                    })});
  sounds.push_back({"explosion", Make(1.2, [](double t) {
                      static float low = 0;
                      low += (Noise() - low) * 0.08f;  // rumble: low-passed noise
                      return 1.6f * low * static_cast<float>(std::exp(-3.5 * t));
                    })});
  sounds.push_back({"shot", Make(0.12, [](double t) {
                      return 0.55f * Noise() * static_cast<float>(std::exp(-40 * t));
                    })});
  sounds.push_back({"flame", Make(0.5, [](double t) {
                      static float low = 0;
                      low += (Noise() - low) * 0.25f;
                      return 0.5f * low * Env(t, 0.05, 0.5);
                    })});
  sounds.push_back({"death", Make(0.35, [](double t) {
                      double f = 420 - 600 * t;
                      return 0.35f * Tri(f * t) * Env(t, 0.005, 0.35);
                    })});
  sounds.push_back({"towerHit", Make(0.2, [](double t) {
                      return 0.5f * static_cast<float>(std::sin(2 * kPi * 160 * t)) * Env(t, 0.002, 0.2) +
                             0.2f * Noise() * static_cast<float>(std::exp(-25 * t));
                    })});
  // Two marching tunes in A minor; -100 is a rest.
  sounds.push_back({"backgroundMusic1",
                    Music({0, 3, 7, 3, 0, 3, 7, 12, 10, 7, 3, 7, 10, -100, 7, 5, 3, 5, 7, 3, 0, -2, 0, -100,
                           0, 3, 7, 3, 12, 10, 7, 5, 3, 5, 7, 10, 7, 3, 0, -100},
                          {0, 0, 5, 5, 3, 3, -2, -2, 0, 0, 5, 5, 3, -2, 0, 0, 7, 7, 0, 0}, 132)});
  sounds.push_back({"backgroundMusic2",
                    Music({7, 7, 10, 12, 10, 7, 5, 3, 5, 5, 7, 10, 7, 5, 3, -100, 3, 5, 7, 3, 5, 7, 10, 12,
                           15, 12, 10, 7, 5, 7, 3, -100},
                          {3, 3, -2, -2, 0, 0, 5, 5, 3, 3, 7, 7, 0, 0, 5, 3}, 120)});

  for (const Sound& s : sounds) {
    std::string path = dir + "/" + s.name + ".wav";
    if (!WriteWav(path, s.samples)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::printf("soundgen: wrote %zu sounds to %s\n", sounds.size(), dir.c_str());
  return 0;
}
