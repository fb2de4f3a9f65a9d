#pragma once
#include <string_view>
#include <vector>

#include "platform/render/IconLibrary.h"
#include "platform/render/RenderSettings.h"

struct ImDrawList;
struct ImFont;

namespace engine {
class Scene;
class Image;
class Text;
struct UIDrawItem;
}  // namespace engine

namespace platform {

// Draws the scene's UI through an ImGui draw list in the UI draw order: world-space
// canvases (health bars, flags) at their projected place first, then the screen-space
// HUD. Images become coloured rectangles, rounded shapes or circles (their sprite name
// picks the shape, see RenderSettings), filled images show their fill, and text is set
// in the HUD font scaled by its canvas. Sliders and toggles are drawn through the images
// they are made of.
class HudRenderer {
 public:
  HudRenderer(const RenderSettings& settings, ImFont* font) : settings_(settings), font_(font) {}

  // `pixelsPerPoint` converts the engine's screen pixels to the draw list's units;
  // `screenHeight` is in pixels (the engine's y runs up, the draw list's down).
  void Draw(const engine::Scene& scene, ImDrawList& list, float screenHeight, float pixelsPerPoint = 1.0f);
  // Card art for sprites the library names; not owned, null draws none.
  void setIcons(const IconLibrary* icons) { icons_ = icons; }

 private:
  void DrawImage(const engine::Image& image, const engine::UIDrawItem& item, ImDrawList& list) const;
  void DrawText(const engine::Text& text, const engine::UIDrawItem& item, ImDrawList& list) const;
  std::vector<std::string_view> WrapLines(std::string_view text, float size, float width) const;

  const RenderSettings& settings_;
  ImFont* font_;
  const IconLibrary* icons_ = nullptr;
  float height_ = 0.0f, ppp_ = 1.0f;
};

}  // namespace platform
