/*
 * Assembles screen-space widgets as small object trees in one scene. A builder creates an object
 * under the given parent, gives it a rectangle through Place or stretches it with Fill, adds the
 * image, text or control component and returns a reference for further adjustment. The larger
 * widgets are stacked from the smaller ones: Panel and Label start from Empty, and TextButton, Bar
 * and Switch start from Panel.
 */
#include "content/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"

namespace content {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector4;

// Both anchors sit on one point, so sizeDelta is the element's full size and not a margin against
// the parent. The centred pivot makes the offset lead to the element's middle.
RectTransform& UiKit::Place(GameObject& go, Anchor a) {
  RectTransform& rt = RectTransform::Of(go);
  rt.anchorMin = rt.anchorMax = a.at;
  rt.pivot = Vector2(0.5f);
  rt.anchoredPosition = a.offset;
  rt.sizeDelta = a.size;
  return rt;
}

void UiKit::SoundOnClick(engine::Button& button, const std::string& sound) {
  // The name is captured by copy because the listener outlives this call. The manager is looked up
  // at each press, so a press with no current manager is simply silent.
  button.onClick.AddListener([sound] {
    if (game::AudioManager* audio = game::AudioManager::Current()) audio->Play(sound);
  });
}

GameObject& UiKit::Empty(const std::string& name, GameObject& parent, Anchor a) {
  GameObject& go = scene_.CreateGameObject(name, &parent.transform());
  Place(go, a);
  return go;
}

GameObject& UiKit::Fill(const std::string& name, GameObject& parent) {
  GameObject& go = scene_.CreateGameObject(name, &parent.transform());
  RectTransform::Of(go).StretchToParent();
  return go;
}

engine::Image& UiKit::Panel(const std::string& name, GameObject& parent, Anchor a, Vector4 colour,
                            const std::string& sprite) {
  GameObject& go = Empty(name, parent, a);
  engine::Image& img = go.AddComponent<engine::Image>();
  img.color = colour;
  img.sprite = sprite;
  return img;
}

engine::Text& UiKit::Label(const std::string& name, GameObject& parent, Anchor a, const std::string& text,
                           int fontSize, Vector4 colour) {
  GameObject& go = Empty(name, parent, a);
  engine::Text& t = go.AddComponent<engine::Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = colour;
  t.alignment = engine::TextAnchor::MiddleCenter;
  // Text takes no pointer hits, so a press on a caption reaches the button behind it.
  t.raycastTarget = false;
  return t;
}

engine::Button& UiKit::TextButton(const std::string& name, GameObject& parent, Anchor a, const std::string& label,
                                  int fontSize, Vector4 colour) {
  engine::Image& back = Panel(name, parent, a, colour);
  engine::Button& b = back.gameObject().AddComponent<engine::Button>();
  // The caption gets the button's own size, so it is centred over the whole face. An empty label
  // creates no child.
  if (!label.empty()) Label("Label", back.gameObject(), {Vector2(0.5f), Vector2(0.0f), a.size}, label, fontSize);
  return b;
}

engine::Slider& UiKit::Bar(const std::string& name, GameObject& parent, Anchor a, Vector4 back, Vector4 fill,
                           bool interactive) {
  engine::Image& bg = Panel(name, parent, a, back);
  bg.raycastTarget = interactive;
  GameObject& area = Fill("Fill Area", bg.gameObject());
  GameObject& f = Fill("Fill", area);
  engine::Image& fi = f.AddComponent<engine::Image>();
  fi.color = fill;
  fi.sprite = "rounded";
  fi.raycastTarget = false;
  engine::Slider& s = bg.gameObject().AddComponent<engine::Slider>();
  s.fillRect = &RectTransform::Of(f);
  if (interactive) {
    GameObject& handleArea = Fill("Handle Slide Area", bg.gameObject());
    // The handle follows the bar's height: a bar 20 high gets a circle 28 across, standing out
    // above and below.
    engine::Image& h = Panel("Handle", handleArea, {Vector2(0.0f, 0.5f), Vector2(0.0f), Vector2(a.size.y * 1.4f)},
                             palette::kText, "circle");
    h.raycastTarget = false;
    s.handleRect = &h.rectTransform();
  } else {
    s.setInteractable(false);
  }
  return s;
}

engine::Button& UiKit::Switch(const std::string& name, GameObject& parent, Anchor a, Vector4 colour) {
  engine::Image& fill = Panel(name, parent, a, colour);
  // The diameter scales with the switch, 40 for a height of 50, while the offset is fixed in
  // canvas units.
  engine::Image& handle =
      Panel("Handle", fill.gameObject(), {Vector2(0.5f), Vector2(45.0f, -5.4f), Vector2(a.size.y * 0.8f)}, palette::kText,
            "circle");
  handle.raycastTarget = false;
  return fill.gameObject().AddComponent<engine::Button>();
}

}  // namespace content
