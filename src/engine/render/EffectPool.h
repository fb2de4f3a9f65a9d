#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Scene;
struct Template;

// Fire-and-forget effects that come often (a muzzle flash every shot) played from copies kept
// for reuse: a copy whose particle systems have all finished is put away at the end of the
// frame and woken at the next play, instead of being destroyed and built again. A woken copy
// plays from the start, as a new one would; only copies of a template go round its pool.
class EffectPool : public SceneSystem {
 public:
  explicit EffectPool(Scene& scene) : scene_(scene) {}

  // A copy of the effect at the world pose, playing. The pool takes over removing it: an
  // AutoDestroyWhenDone on the copy is switched off.
  GameObject& Play(const std::shared_ptr<const Template>& effect, Vector3 position, Quaternion rotation);
  void EndOfFrame() override;

  // Copies of the template playing and put away.
  size_t playing(const std::shared_ptr<const Template>& effect) const;
  size_t waiting(const std::shared_ptr<const Template>& effect) const;

 private:
  struct Pool {
    std::shared_ptr<const Template> effect;  // held, so its address names only it
    // Oldest first: copies of one template finish in the order they started.
    std::vector<Ref<GameObject>> playing;
    size_t head = 0;
    std::vector<Ref<GameObject>> waiting;
  };
  Pool& PoolOf(const std::shared_ptr<const Template>& effect);
  const Pool* Find(const Template* effect) const;
  static bool Finished(const GameObject& copy);

  Scene& scene_;
  std::vector<Pool> pools_;  // in the order first played
};

}  // namespace engine
