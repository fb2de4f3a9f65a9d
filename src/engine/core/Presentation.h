#pragma once

namespace engine {

// Whether anyone will see the frames. A run that nobody watches (a headless batch) leaves out
// the work whose only use is the picture: the fallen tumbling to the ground, a dropped gun,
// health bars hidden behind scenery. Nothing in play may read what is left out, so a battle
// plays the same seen or unseen.
class Presentation {
 public:
  static bool seen() { return seen_; }
  static void setSeen(bool seen) { seen_ = seen; }

  // Seen or unseen for as long as it lives, then as before.
  class Scope {
   public:
    explicit Scope(bool seen) : was_(seen_) { seen_ = seen; }
    ~Scope() { seen_ = was_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    bool was_;
  };

 private:
  static inline bool seen_ = true;
};

}  // namespace engine
