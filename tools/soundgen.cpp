// Writes the game's sound effects and music as 16-bit mono WAV files.
// Everything is synthesised from a fixed seed, so the output is the same on every run:
//   soundgen OUTPUT_DIR
#include <algorithm>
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

size_t Frames(double seconds) { return static_cast<size_t>(seconds * kRate); }

Samples Make(double seconds, const std::function<float(double t)>& f) {
  Samples s(Frames(seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<double>(i) / kRate);
  return s;
}

// Attack, then an exponential fall with the given half-life; silent after `length`.
float Pluck(double t, double attack, double halfLife, double length = 1e9) {
  if (t < 0.0 || t > length) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp2(-(t - attack) / halfLife));
}

// Attack, hold at 1 and a linear release ending at `length`.
float Held(double t, double attack, double release, double length) {
  if (t < 0.0 || t > length) return 0.0f;
  if (t < attack) return static_cast<float>(t / attack);
  if (t > length - release) return static_cast<float>((length - t) / release);
  return 1.0f;
}

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

double Sine(double hz, double t) { return std::sin(2.0 * kPi * hz * t); }

// A brass-like tone: harmonics falling as 1/n, with fewer of them as `brightness` drops.
double Brass(double hz, double t, double brightness) {
  double v = 0.0;
  for (int n = 1; n <= 7; ++n) v += std::pow(brightness, n - 1) * Sine(hz * n, t) / n;
  return v * 0.6;
}

void Mix(Samples& into, const Samples& part, double at, float gain = 1.0f) {
  size_t start = Frames(at);
  for (size_t i = 0; i < part.size(); ++i) {
    size_t j = start + i;
    if (j >= into.size()) break;
    into[j] += gain * part[i];
  }
}

// For loops: what rings past the end sounds at the beginning, so the seam does not click.
void MixWrapped(Samples& into, const Samples& part, double at, float gain = 1.0f) {
  const size_t start = Frames(at);
  for (size_t i = 0; i < part.size(); ++i) into[(start + i) % into.size()] += gain * part[i];
}

void LowPass(Samples& s, float alpha) {
  float y = 0.0f;
  for (float& v : s) v = y += (v - y) * alpha;
}

void Normalise(Samples& s, float peak) {
  float m = 0.0f;
  for (float v : s) m = std::max(m, std::fabs(v));
  if (m > 0.0f)
    for (float& v : s) v *= peak / m;
}

// A soft echo that wraps around, so a loop's tail sounds in its own beginning.
void LoopEcho(Samples& s, double delay, float feedback, int repeats) {
  const Samples dry = s;
  const size_t d = Frames(delay);
  float g = feedback;
  for (int r = 1; r <= repeats; ++r, g *= feedback)
    for (size_t i = 0; i < s.size(); ++i) s[(i + d * r) % s.size()] += g * dry[i];
}

// --- effects ---------------------------------------------------------------------------

Samples Explosion() {
  Samples s(Frames(2.2), 0.0f);
  // The crack: bright noise, gone in a few hundredths.
  Samples crack = Make(0.12, [](double t) { return Noise() * Pluck(t, 0.0005, 0.012); });
  float prev = 0.0f;
  for (float& v : crack) {  // a first difference takes the low end out
    float x = v;
    v = x - 0.6f * prev;
    prev = x;
  }
  Mix(s, crack, 0.0, 0.8f);
  // The thump: a falling low sine.
  double phase = 0.0;
  Samples thump = Make(0.9, [&](double t) {
    double hz = 35.0 + 85.0 * std::exp(-t * 9.0);
    phase += hz / kRate;
    return static_cast<float>(std::sin(2.0 * kPi * phase)) * Pluck(t, 0.002, 0.12);
  });
  Mix(s, thump, 0.0, 1.0f);
  // The rumble: noise through a filter that closes as it dies away, with debris crackle.
  float low = 0.0f, lower = 0.0f;
  Samples rumble = Make(2.2, [&](double t) {
    float alpha = static_cast<float>(0.02 + 0.18 * std::exp(-t * 3.0));
    low += (Noise() - low) * alpha;
    lower += (low - lower) * alpha;
    float crackle = (t < 1.0 && Noise() > 0.995f) ? Noise() * 0.6f * static_cast<float>(1.0 - t) : 0.0f;
    return (2.2f * lower + crackle) * Pluck(t, 0.004, 0.35);
  });
  Mix(s, rumble, 0.0, 1.0f);
  Normalise(s, 0.97f);
  return s;
}

// A short fanfare in C major: a rising triplet, then the tonic chord held, over a drum hit.
Samples Victory() {
  Samples s(Frames(2.2), 0.0f);
  struct Hit {
    int note;
    double at, length;
    float gain;
  };
  const Hit hits[] = {{-9, 0.00, 0.14, 0.8f},  {-5, 0.15, 0.14, 0.8f},  {-2, 0.30, 0.14, 0.8f},
                      {3, 0.45, 1.65, 1.0f},   {-2, 0.45, 1.65, 0.55f}, {-5, 0.45, 1.65, 0.5f},
                      {-9, 0.45, 1.65, 0.5f},  {-21, 0.45, 1.65, 0.6f}};
  for (const Hit& h : hits) {
    const double hz = Note(h.note);
    Samples tone = Make(h.length, [&](double t) {
      double bright = 0.45 + 0.35 * std::exp(-t * 3.0);
      double vibrato = t > 0.3 ? 0.004 * std::sin(2.0 * kPi * 5.5 * t) : 0.0;
      return static_cast<float>(Brass(hz * (1.0 + vibrato), t, bright)) * Held(t, 0.02, 0.5, h.length);
    });
    Mix(s, tone, h.at, h.gain * 0.3f);
  }
  for (double at : {0.0, 0.45}) {
    Samples drum = Make(0.6, [](double t) {
      return static_cast<float>(Sine(70.0 + 40.0 * std::exp(-t * 20.0), t)) * Pluck(t, 0.002, 0.09) +
             0.25f * Noise() * Pluck(t, 0.001, 0.02);
    });
    Mix(s, drum, at, 0.7f);
  }
  LoopEcho(s, 0.11, 0.2f, 2);
  for (size_t i = s.size() - Frames(0.3); i < s.size(); ++i)  // the echo's wrap is faded away
    s[i] *= static_cast<float>(s.size() - i) / static_cast<float>(Frames(0.3));
  Normalise(s, 0.9f);
  return s;
}

// Three falling notes and a long low one that sags: the battle is lost.
Samples Defeat() {
  Samples s(Frames(2.0), 0.0f);
  const int notes[] = {-2, -3, -4};
  for (int i = 0; i < 3; ++i) {
    const double hz = Note(notes[i] - 12);
    Mix(s, Make(0.32, [&](double t) { return static_cast<float>(Brass(hz, t, 0.35)) * Held(t, 0.02, 0.12, 0.32); }),
        0.36 * i, 0.45f);
  }
  Mix(s, Make(1.0, [](double t) {
        double hz = Note(-17) * (1.0 - 0.03 * t) * (1.0 + 0.012 * std::sin(2.0 * kPi * 5.0 * t));
        return static_cast<float>(Brass(hz, t, 0.3)) * Held(t, 0.03, 0.5, 1.0);
      }),
      1.08, 0.55f);
  Normalise(s, 0.6f);
  return s;
}

// --- music -----------------------------------------------------------------------------

struct Chord {
  int root;                // semitones from A4 of the bass note (before dropping octaves)
  std::vector<int> tones;  // chord tones for pad and arpeggio
};

struct Tune {
  double bpm;
  std::vector<Chord> chords;             // one per bar
  std::vector<std::vector<int>> melody;  // per bar: eighth notes, -100 a rest, -99 holds
  bool march;                            // drums and brass lead instead of a soft lead
};

Samples Music(const Tune& tune) {
  const double beat = 60.0 / tune.bpm, bar = beat * 4.0, eighth = beat / 2.0;
  const size_t bars = tune.chords.size();
  Samples s(Frames(bar * static_cast<double>(bars)), 0.0f);
  for (size_t b = 0; b < bars; ++b) {
    const Chord& c = tune.chords[b];
    const double start = bar * static_cast<double>(b);
    // Pad: the chord, slow in and out, tied across the bar line.
    for (int tone : c.tones) {
      const double hz = Note(tone - 12);
      MixWrapped(s, Make(bar + 0.05, [&](double t) {
            return static_cast<float>(Sine(hz, t) + 0.3 * Sine(hz * 2.0, t)) * Held(t, 0.25, 0.3, bar + 0.05);
          }),
          start, tune.march ? 0.05f : 0.07f);
    }
    // Bass.
    const double bassHz = Note(c.root - 24);
    for (int i = 0; i < (tune.march ? 8 : 2); ++i) {
      const double len = tune.march ? eighth : beat * 2.0;
      MixWrapped(s, Make(len, [&](double t) {
            return static_cast<float>(Sine(bassHz, t) + 0.25 * Sine(bassHz * 2.0, t)) * Pluck(t, 0.005, 0.25, len);
          }),
          start + len * i, tune.march ? 0.22f : 0.26f);
    }
    // Arpeggio of the chord in eighths, like a plucked string.
    if (!tune.march) {
      for (int i = 0; i < 8; ++i) {
        const int tone = c.tones[static_cast<size_t>(i) % c.tones.size()] + (i >= 4 ? 12 : 0);
        const double hz = Note(tone);
        MixWrapped(s, Make(eighth * 2.0, [&](double t) {
              return static_cast<float>(Sine(hz, t) + 0.2 * Sine(hz * 3.0, t)) * Pluck(t, 0.003, 0.12);
            }),
            start + eighth * i, 0.07f);
      }
    }
    // Lead.
    const std::vector<int>& m = tune.melody[b % tune.melody.size()];
    for (size_t i = 0; i < m.size(); ++i) {
      if (m[i] <= -99) continue;
      size_t held = 1;
      while (i + held < m.size() && m[i + held] == -99) ++held;
      const double len = eighth * static_cast<double>(held);
      const double hz = Note(m[i]);
      MixWrapped(s, Make(len + 0.05, [&](double t) {
            double vib = 1.0 + (t > 0.15 ? 0.004 * std::sin(2.0 * kPi * 5.0 * t) : 0.0);
            double v = tune.march ? Brass(hz * vib, t, 0.4) : Sine(hz * vib, t) + 0.15 * Sine(hz * 2.0 * vib, t);
            return static_cast<float>(v) * Held(t, 0.02, 0.08, len + 0.05);
          }),
          start + eighth * static_cast<double>(i), tune.march ? 0.11f : 0.12f);
    }
    // Drums for the march: kick on the beats, a snare on two and four with a roll at the bar's end.
    if (tune.march) {
      for (int i = 0; i < 4; ++i) {
        MixWrapped(s, Make(0.3, [](double t) {
              return static_cast<float>(Sine(50.0 + 60.0 * std::exp(-t * 25.0), t)) * Pluck(t, 0.002, 0.07);
            }),
            start + beat * i, 0.3f);
        if (i % 2 == 1 || (b % 4 == 3 && i == 3)) {
          const int strokes = (b % 4 == 3 && i == 3) ? 4 : 1;
          for (int k = 0; k < strokes; ++k) {
            float lo = 0.0f;
            MixWrapped(s, Make(0.2, [&](double t) {
                  lo += (Noise() - lo) * 0.5f;
                  return lo * Pluck(t, 0.001, 0.035);
                }),
                start + beat * i + (beat / 4.0) * k, 0.12f);
          }
        }
      }
    }
  }
  LoopEcho(s, eighth * 1.5, 0.22f, 3);
  Normalise(s, 0.8f);
  return s;
}

// The menu: calm, in F major, a plucked arpeggio under a soft lead.
Tune MenuTune() {
  // F = -4, C = 3 (from A4); chords F Dm Bb C.
  const Chord F{-4, {-4, 0, 3}}, Dm{-7, {-7, -4, 0}}, Bb{-11, {-11, -7, -4}}, C{-9, {-9, -5, -2}};
  const int R = -100, H = -99;
  return {92.0,
          {F, Dm, Bb, C, F, Dm, Bb, C, Dm, Bb, F, C, F, Dm, Bb, C},
          {{R, R, R, R, R, R, R, R},
           {R, R, R, R, R, R, R, R},
           {R, R, R, R, R, R, R, R},
           {R, R, R, R, R, R, R, R},
           {12, H, 10, 8, 7, H, 8, 10},
           {8, H, H, H, 5, H, 7, 8},
           {5, H, 7, 8, 10, H, 8, 7},
           {7, H, H, H, R, R, 3, 5},
           {8, H, 7, 5, 3, H, 5, 7},
           {5, H, H, 3, 2, H, H, H},
           {0, H, 3, 5, 8, H, 7, 5},
           {7, H, H, H, H, H, R, R},
           {12, H, 15, H, 12, 10, 8, H},
           {8, 10, 12, H, 8, H, 5, H},
           {5, 7, 8, H, 10, 8, 7, 5},
           {7, H, H, H, 3, H, H, H}},
          false};
}

// The battle: a march in D minor with drums and a brass lead.
Tune BattleTune() {
  // D = -7; chords Dm Bb C A.
  const Chord Dm{-7, {-7, -4, 0}}, Bb{-11, {-11, -7, -4}}, C{-9, {-9, -5, -2}}, A{-12, {-12, -8, -5}};
  const Chord Gm{-14, {-14, -11, -7}};
  const int R = -100, H = -99;
  return {112.0,
          {Dm, Bb, C, A, Dm, Bb, C, A, Gm, Dm, Bb, A, Gm, Dm, C, A},
          {{5, H, 5, 7, 8, H, 5, H},
           {2, H, H, 0, 2, H, 5, H},
           {3, H, 3, 5, 7, H, 3, H},
           {4, H, H, H, R, R, 0, 2},
           {5, H, 5, 7, 8, H, 12, H},
           {10, H, 8, H, 7, H, 5, H},
           {7, H, 5, 3, 2, H, 3, H},
           {4, H, H, H, R, R, R, R},
           {2, H, 5, H, 10, H, 8, 7},
           {5, H, H, H, 8, H, 5, H},
           {5, H, 2, H, 5, 7, 8, H},
           {7, H, H, H, 4, H, H, H},
           {10, H, 8, H, 7, H, 5, H},
           {8, H, 5, H, 12, H, 10, 8},
           {7, H, 3, H, 7, 8, 10, H},
           {9, H, H, H, R, R, R, R}},
          true};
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
                      return static_cast<float>(0.5 * Sine(1400, t) + 0.2 * Sine(2800, t)) * Pluck(t, 0.001, 0.008) +
                             0.15f * Noise() * Pluck(t, 0.0005, 0.002);
                    })});
  // A coin: two bright bell partials, the second a fifth up.
  sounds.push_back({"purchase", Make(0.45, [](double t) {
                      double first = Sine(Note(31), t) + 0.3 * Sine(Note(31) * 2.7, t);
                      double second = t > 0.07 ? Sine(Note(38), t) + 0.3 * Sine(Note(38) * 2.7, t) : 0.0;
                      return static_cast<float>(0.3 * first) * Pluck(t, 0.002, 0.05) +
                             static_cast<float>(0.3 * second) * Pluck(t - 0.07, 0.002, 0.1);
                    })});
  sounds.push_back({"pickup", Make(0.3, [](double t) {
                      double hz = t < 0.08 ? Note(19) : Note(26);
                      double local = t < 0.08 ? t : t - 0.08;
                      return static_cast<float>(0.4 * Sine(hz, t) + 0.1 * Sine(hz * 2.0, t)) * Pluck(local, 0.002, 0.06);
                    })});
  // A rising major arpeggio on a bell.
  sounds.push_back({"growUp", Make(0.9, [](double t) {
                      static const int notes[] = {3, 7, 10, 15};
                      float v = 0.0f;
                      for (int i = 0; i < 4; ++i) {
                        double at = 0.09 * i, hz = Note(notes[i]);
                        v += static_cast<float>(0.22 * (Sine(hz, t) + 0.25 * Sine(hz * 2.0, t))) *
                             Pluck(t - at, 0.003, 0.12);
                      }
                      return v;
                    })});
  sounds.push_back({"levelComplete", Victory()});
  sounds.push_back({"levelFailed", Defeat()});
  // A refused press: two low, dull notes falling.
  sounds.push_back({"wrongDoor", [] {
                      Samples s = Make(0.36, [](double t) {
                        double hz = t < 0.14 ? 196.0 : 147.0;
                        double local = t < 0.14 ? t : t - 0.16;
                        return static_cast<float>(Brass(hz, t, 0.5)) * Held(local, 0.005, 0.05, 0.14);
                      });
                      LowPass(s, 0.35f);
                      Normalise(s, 0.6f);
                      return s;
                    }()});
  sounds.push_back({"explosion", Explosion()});
  sounds.push_back({"shot", [] {
                      float lo = 0.0f;
                      Samples s = Make(0.14, [&](double t) {
                        lo += (Noise() - lo) * 0.45f;
                        return lo * Pluck(t, 0.0005, 0.018) +
                               0.5f * static_cast<float>(Sine(140.0, t)) * Pluck(t, 0.001, 0.02);
                      });
                      Normalise(s, 0.6f);
                      return s;
                    }()});
  sounds.push_back({"flame", [] {
                      float lo = 0.0f;
                      Samples s = Make(0.6, [&](double t) {
                        lo += (Noise() - lo) * (0.12f + 0.1f * static_cast<float>(std::sin(2 * kPi * 9 * t)));
                        return lo * Held(t, 0.06, 0.25, 0.6);
                      });
                      Normalise(s, 0.5f);
                      return s;
                    }()});
  sounds.push_back({"death", Make(0.35, [](double t) {
                      double hz = 260.0 - 220.0 * t;
                      return static_cast<float>(0.3 * Brass(hz, t, 0.4)) * Held(t, 0.01, 0.15, 0.35);
                    })});
  sounds.push_back({"towerHit", Make(0.25, [](double t) {
                      return static_cast<float>(0.55 * Sine(60.0 + 80.0 * std::exp(-t * 30.0), t)) * Pluck(t, 0.001, 0.04) +
                             0.2f * Noise() * Pluck(t, 0.0005, 0.01);
                    })});
  sounds.push_back({"backgroundMusic1", Music(MenuTune())});
  sounds.push_back({"backgroundMusic2", Music(BattleTune())});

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
