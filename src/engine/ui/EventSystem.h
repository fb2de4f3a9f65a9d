#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;

// Finds the UI under the pointer and delivers the primary button's press, release and
// click to it; one per scene. Each message goes to the topmost element under the
// pointer, or up from it to the nearest object with an enabled component that handles
// the message (a button's label passes its press to the button). A release goes to the
// object that got the press; a click is a release over the same handler that got it.
// Elements without a handler still take the pointer, so nothing below them gets it.
class EventSystem : public Component {
 public:
  enum class PointerMessage { Down, Up, Click };
  // Presses closer together than this count as a double (or triple...) click.
  static constexpr double kMultiClickSeconds = 0.3;

  // The first enabled event system on an active object of the active scene.
  static EventSystem* current();

  // Every element under a screen point whose graphic is a ray cast target, topmost
  // first; elements on inactive objects, disabled graphics and disabled canvases are skipped.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  // Whether a UI element is under the pointer now.
  bool IsPointerOverGameObject() const;

  // `from` itself or its nearest parent that handles the message; null when none does.
  static GameObject* FindHandler(GameObject* from, PointerMessage message);

  // The pointer as of the last press or release.
  const PointerEventData& pointerData() const { return data_; }
  // The object holding the current press; null when the button is up.
  GameObject* pressedObject() const { return press_.get(); }

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Press(Vector2 position);
  void Release(Vector2 position);
  RaycastResult TopmostAt(Vector2 position) const;
  static void Send(GameObject& target, PointerMessage message, const PointerEventData& data);

  PointerEventData data_;
  Ref<GameObject> press_;
  Ref<GameObject> rawPress_;
  bool pressing_ = false;
};

}  // namespace engine
