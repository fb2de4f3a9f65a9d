#pragma once
#include <cstdint>

namespace engine {

class Scene;

// What the loop needs from the outside world: a clock, input, drawing.
// The window backend and the headless backend implement it.
class Backend {
 public:
  virtual ~Backend() = default;
  // Real seconds since the previous frame (the headless backend always says 1/60).
  virtual double BeginFrame() = 0;
  // Reports this frame's pointer and key events through InputEvents; the loop then
  // turns them into Input's state for the frame.
  virtual void PollInput() {}
  virtual void Draw(Scene& scene) {}
  virtual void EndFrame() {}
  virtual bool QuitRequested() const { return false; }
};

// The frame loop over the scene manager's active scene:
// start pending components -> fixed steps -> input -> Update -> routines -> animators
// -> LateUpdate -> draw -> deferred destruction -> pending scene switch.
class Application {
 public:
  explicit Application(Backend& backend) : backend_(backend) {}

  // Runs one frame.
  void Step();
  // Runs frames until the backend asks to quit or Quit() is called.
  void Run();
  void Quit() { quit_ = true; }
  bool quitting() const { return quit_ || backend_.QuitRequested(); }
  Backend& backend() { return backend_; }

 private:
  Backend& backend_;
  double fixedAccumulator_ = 0.0;
  bool quit_ = false;
};

}  // namespace engine
