#pragma once
#include <string>

#include "engine/math/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace content {

// Small builders for screen-space UI. Positions are canvas units relative to the anchor
// point of the parent (anchors given as a fraction of the parent, like (0.5, 1) = top centre).
struct Anchor {
  engine::Vector2 at{0.5f, 0.5f};      // anchor point inside the parent
  engine::Vector2 offset{0.0f, 0.0f};  // from the anchor to the element's centre
  engine::Vector2 size{100.0f, 100.0f};
};

class UiKit {
 public:
  explicit UiKit(engine::Scene& scene) : scene_(scene) {}

  engine::GameObject& Empty(const std::string& name, engine::GameObject& parent, Anchor a);
  // Fills the whole parent.
  engine::GameObject& Fill(const std::string& name, engine::GameObject& parent);
  engine::Image& Panel(const std::string& name, engine::GameObject& parent, Anchor a, engine::Vector4 colour,
                       const std::string& sprite = "rounded");
  engine::Text& Label(const std::string& name, engine::GameObject& parent, Anchor a, const std::string& text,
                      int fontSize, engine::Vector4 colour = engine::Vector4(1.0f));
  // A button with a rounded background and a centred label (label may be empty).
  engine::Button& TextButton(const std::string& name, engine::GameObject& parent, Anchor a, const std::string& label,
                             int fontSize, engine::Vector4 colour);
  engine::Slider& Bar(const std::string& name, engine::GameObject& parent, Anchor a, engine::Vector4 back,
                      engine::Vector4 fill, bool interactive);
  // An on/off switch drawn as a fill with a round handle; the press goes to the button.
  engine::Button& Switch(const std::string& name, engine::GameObject& parent, Anchor a, engine::Vector4 colour);

  static engine::RectTransform& Place(engine::GameObject& go, Anchor a);
  // The press plays the named sound of the scene's table, as well as what the button does.
  static void SoundOnClick(engine::Button& button, const std::string& sound);

 private:
  engine::Scene& scene_;
};

namespace palette {
inline const engine::Vector4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline const engine::Vector4 kDark{0.10f, 0.12f, 0.16f, 0.85f};
inline const engine::Vector4 kShade{0.0f, 0.0f, 0.0f, 0.55f};
inline const engine::Vector4 kGold{0.98f, 0.78f, 0.20f, 1.0f};
inline const engine::Vector4 kGreen{0.30f, 0.72f, 0.36f, 1.0f};
inline const engine::Vector4 kRed{0.86f, 0.30f, 0.26f, 1.0f};
inline const engine::Vector4 kBlue{0.20f, 0.45f, 0.85f, 1.0f};
inline const engine::Vector4 kOrange{0.93f, 0.55f, 0.15f, 1.0f};
inline const engine::Vector4 kGrey{0.45f, 0.47f, 0.50f, 1.0f};
}  // namespace palette

}  // namespace content
