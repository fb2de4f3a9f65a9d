#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/InputEvents.h"

namespace engine {

// When a scripted event happens: at a frame number (Time::frameCount, the first
// frame being 1), or once game time or real time has reached a number of seconds.
struct InputTime {
  enum class Clock { Frame, GameTime, RealTime };
  Clock clock = Clock::Frame;
  double value = 0.0;

  static InputTime Frame(int64_t frame) { return {Clock::Frame, static_cast<double>(frame)}; }
  static InputTime Seconds(double gameSeconds) { return {Clock::GameTime, gameSeconds}; }
  static InputTime RealSeconds(double realSeconds) { return {Clock::RealTime, realSeconds}; }
  // The same clock, `amount` frames or seconds later.
  InputTime After(double amount) const { return {clock, value + amount}; }
  bool Reached() const;
};

// A timed list of pointer and key events for tests and the headless runner. A
// backend calls Poll in its PollInput; each due event is pushed into InputEvents
// once, in the order the events were added.
class InputScript {
 public:
  InputScript& Add(InputTime when, const InputEvent& e);
  InputScript& Move(InputTime when, Vector2 position);
  InputScript& Press(InputTime when, Vector2 position, int button = 0);
  InputScript& Release(InputTime when, Vector2 position, int button = 0);
  // Press at `when`, release one frame or `holdFor` seconds (in the same clock) later.
  InputScript& Tap(InputTime when, Vector2 position, double holdFor = 1.0);
  // Moves from `from` to `to` in `steps` equal moves spaced `interval` apart
  // (frames or seconds of `start`'s clock). Combine with Press and Release for a drag.
  InputScript& MoveAlong(InputTime start, Vector2 from, Vector2 to, int steps, double interval = 1.0);
  // Press at `from`, move to `to` over `steps` intervals, release there one interval later.
  InputScript& Drag(InputTime start, Vector2 from, Vector2 to, int steps, double interval = 1.0);
  InputScript& KeyDown(InputTime when, KeyCode key);
  InputScript& KeyUp(InputTime when, KeyCode key);
  // Key down at `when`, up one frame or `holdFor` seconds later.
  InputScript& KeyPress(InputTime when, KeyCode key, double holdFor = 1.0);

  // Pushes every event that is due and not yet played.
  void Poll();
  bool finished() const { return next_ >= events_.size(); }
  size_t size() const { return events_.size(); }
  // Plays the script again from the start.
  void Rewind();
  void Clear();

 private:
  struct Timed {
    InputTime when;
    InputEvent event;
    bool played = false;
  };
  std::vector<Timed> events_;
  size_t next_ = 0;  // every event before this one has been played
};

}  // namespace engine
