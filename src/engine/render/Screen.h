#pragma once

namespace engine {

// Size of the drawing surface in pixels, set by the backend (the window, or the
// headless runner's chosen size). Screen points have their origin at the bottom left.
class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int w, int h) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
  }

 private:
  static inline int width_ = 540;
  static inline int height_ = 960;
};

}  // namespace engine
