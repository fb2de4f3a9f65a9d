#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class Scene;

// The registry of scene builders by build index, and the one loaded scene.
// A load request takes effect at the end of the frame; the old scene is destroyed whole.
class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void Register(int buildIndex, std::string name, Builder builder);
  static bool IsRegistered(int buildIndex);
  static void ClearRegistry();

  static void LoadScene(int buildIndex);
  static int pendingLoad() { return pending_; }  // -1 when none
  // Called by the loop at the end of a frame. Returns whether a scene was switched.
  static bool ApplyPendingLoad();
  // Replaces the current scene right now (start-up, tests).
  static Scene& LoadImmediately(int buildIndex);
  static void Unload();

  static Scene* activeScene() { return active_.get(); }
  // Fired after a scene is built and awakened.
  static Event<Scene&>& sceneLoaded();
  // Fired with the build index just before a scene is built (the old one is gone): what the
  // new scene will start from is still untouched.
  static Event<int>& sceneLoading();

 private:
  static std::unique_ptr<Scene> active_;
  static int pending_;
};

}  // namespace engine
