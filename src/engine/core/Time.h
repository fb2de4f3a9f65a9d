#pragma once
#include <cstdint>

namespace engine {

// The frame clock. Game time is scaled by timeScale; the unscaled and real-time
// clocks are not. The application loop advances it once per frame.
class Time {
 public:
  // Inside FixedUpdate this is the fixed step, as game code expects.
  static float deltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
  static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
  static double time() { return s_.time; }                      // scaled seconds since start
  static double unscaledTime() { return s_.unscaledTime; }
  static double realtimeSinceStartup() { return s_.realtime; }  // as the backend's clock reads
  static float timeScale() { return s_.timeScale; }
  static void setTimeScale(float scale);
  static float fixedDeltaTime() { return s_.fixedDeltaTime; }
  static void setFixedDeltaTime(float step);
  static int targetFrameRate() { return s_.targetFrameRate; }
  static void setTargetFrameRate(int fps) { s_.targetFrameRate = fps; }
  static int64_t frameCount() { return s_.frameCount; }
  // The longest game time one frame may cover, so a stall does not run a burst of physics steps.
  static float maximumDeltaTime() { return s_.maximumDeltaTime; }

  // Called by the loop: begins a frame that lasted `unscaledDelta` real seconds.
  static void BeginFrame(float unscaledDelta);
  // Back to the state of a fresh process (tests, and the start of each headless run).
  static void Reset();
  static void BeginFixedStep() { s_.inFixedStep = true; }
  static void EndFixedStep() { s_.inFixedStep = false; }

 private:
  struct State {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = -1;
    int64_t frameCount = 0;
    bool inFixedStep = false;
  };
  static State s_;
};

}  // namespace engine
