/*
 * Maps build indices to scene builders and swaps the single active scene. LoadScene only records a
 * request; ApplyPendingLoad passes it to LoadImmediately, which destroys the old scene, builds the
 * new one and fires an event before and after the build.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Scene.h"

namespace engine {

namespace {
struct Entry {
  std::string name;
  SceneManager::Builder builder;
};
std::map<int, Entry>& Registry() {
  static std::map<int, Entry> registry;
  return registry;
}
}  // namespace

std::unique_ptr<Scene> SceneManager::active_;
int SceneManager::pending_ = -1;

// Registering an index again replaces its earlier entry.
void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
  Registry()[buildIndex] = {std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) { return Registry().count(buildIndex) != 0; }

void SceneManager::ClearRegistry() { Registry().clear(); }

void SceneManager::LoadScene(int buildIndex) { pending_ = buildIndex; }

bool SceneManager::ApplyPendingLoad() {
  if (pending_ < 0) return false;
  int index = pending_;
  // Cleared before loading, so a LoadScene made during the switch stays pending for the next call.
  pending_ = -1;
  LoadImmediately(index);
  return true;
}

Scene& SceneManager::LoadImmediately(int buildIndex) {
  auto it = Registry().find(buildIndex);
  // Checked before the reset, so an unknown index leaves the current scene in place.
  if (it == Registry().end()) throw std::out_of_range(fmt::format("no scene has build index {}", buildIndex));
  active_.reset();  // the old scene's OnDestroy runs before the new one is built
  sceneLoading().Invoke(buildIndex);
  // Stored before the builder runs, so activeScene() already returns the new scene during the
  // build.
  active_ = std::make_unique<Scene>(buildIndex, it->second.name);
  Scene& scene = *active_;
  scene.BeginBuild();
  it->second.builder(scene);
  scene.EndBuild();
  sceneLoaded().Invoke(scene);
  return scene;
}

void SceneManager::Unload() {
  active_.reset();
  pending_ = -1;
}

Event<Scene&>& SceneManager::sceneLoaded() {
  static Event<Scene&> event;
  return event;
}

}  // namespace engine

namespace engine {
Event<int>& SceneManager::sceneLoading() {
  static Event<int> event;
  return event;
}
}  // namespace engine
