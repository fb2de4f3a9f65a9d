/*
 * Turns the UI items collected from a scene into ImGui draw calls. Draw stores the screen height
 * and pixel density first, because DrawImage and DrawText read them to flip y and to convert
 * pixels into the draw list's units. The dynamic type of an item's graphic picks the path. An
 * image is cut to its fill, then drawn as an icon, a pie or a sprite shape; text is split by
 * WrapLines and placed line by line.
 */
#include "platform/render/HudRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

namespace platform {

namespace {
using engine::Rect;

ImU32 Colour(engine::Vector4 c) {
  // Clamped before scaling because IM_COL32 packs the channels by shifting, so a value above 255
  // would spill into its neighbour. 0.5 gives 127.5, rounded to 128.
  auto byte = [](float v) { return static_cast<int>(std::lround(engine::Mathf::Clamp01(v) * 255.0f)); };
  return IM_COL32(byte(c.x), byte(c.y), byte(c.z), byte(c.w));
}

// Canvas units to pixels for this item's canvas.
float CanvasScale(const engine::UIDrawItem& item) {
  if (item.canvas->isScreenSpace()) return item.canvas->scaleFactor();
  // Pixels covered per canvas unit: a canvas 2 units high that projects to 60 pixels gives 30. A
  // canvas without height falls back to 1 to avoid dividing by zero.
  return item.canvasRect.height > 0.0f ? item.screenRect.height / item.canvasRect.height : 1.0f;
}

// Shrinks the rect to its filled share, anchored at the low edge, or at the far edge when the
// origin is 1. With x 10, width 200 and fill 0.25, w is 50 and x becomes 10 or 160. This is still
// in engine space, so vertical origin 0 grows upward from the bottom.
Rect FilledPart(const engine::Image& image, Rect r) {
  float f = image.fillAmount();
  if (image.fillMethod == engine::Image::FillMethod::Horizontal) {
    float w = r.width * f;
    return {image.fillOrigin == 1 ? r.x + r.width - w : r.x, r.y, w, r.height};
  }
  float h = r.height * f;
  return {r.x, image.fillOrigin == 1 ? r.y + r.height - h : r.y, r.width, h};
}
}  // namespace

void HudRenderer::Draw(const engine::Scene& scene, ImDrawList& list, float screenHeight, float pixelsPerPoint) {
  height_ = screenHeight;
  // The drawing code divides by this, so a zero or negative density is replaced by 1.
  ppp_ = pixelsPerPoint > 0.0f ? pixelsPerPoint : 1.0f;
  for (const engine::UIDrawItem& item : engine::UIDrawList::Collect(scene)) {
    if (item.color.w <= 0.0f) continue;
    if (auto* image = dynamic_cast<const engine::Image*>(item.graphic)) DrawImage(*image, item, list);
    else if (auto* text = dynamic_cast<const engine::Text*>(item.graphic)) DrawText(*text, item, list);
  }
}

void HudRenderer::DrawImage(const engine::Image& image, const engine::UIDrawItem& item, ImDrawList& list) const {
  Rect r = item.screenRect;
  const bool filled = image.type == engine::Image::Type::Filled;
  const bool radial = filled && image.fillMethod != engine::Image::FillMethod::Horizontal &&
                      image.fillMethod != engine::Image::FillMethod::Vertical;
  if (filled && !radial) r = FilledPart(image, r);
  if (r.width <= 0.0f || r.height <= 0.0f || (filled && image.fillAmount() <= 0.0f)) return;
  // Flipping y makes the rect's top edge, yMax, the smaller coordinate. With height 1080, density
  // 2 and a rect at y 100 that is 50 high, lo.y is 465 and hi.y is 490.
  ImVec2 lo(r.x / ppp_, (height_ - r.yMax()) / ppp_), hi(r.xMax() / ppp_, (height_ - r.y) / ppp_);
  ImU32 col = Colour(item.color);
  // An icon wins over the sprite's shape, and a name the library lacks falls through to it. Radial
  // fills skip icons, as they are drawn as a pie. A straight fill has already shrunk the rect, so
  // its icon is scaled into the filled part.
  if (!radial && icons_ && !image.sprite.empty())
    if (const IconLibrary::Icon* icon = icons_->Find(image.sprite)) {
      IconLibrary::Draw(*icon, list, engine::Vector2(lo.x, lo.y), engine::Vector2(hi.x, hi.y), item.color);
      return;
    }
  SpriteShape shape = settings_.Sprite(image.sprite);
  if (radial) {
    // A pie from twelve o'clock, as round timers fill.
    ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    float radius = std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f;
    // Angles grow clockwise because the list's y runs down. A fill of 0.25 sweeps from -90 to 0
    // degrees, twelve to three o'clock.
    float start = -engine::Mathf::PI * 0.5f, sweep = 2.0f * engine::Mathf::PI * image.fillAmount();
    if (!image.fillClockwise) sweep = -sweep;
    list.PathLineTo(c);
    list.PathArcTo(c, radius, start, start + sweep, 32);
    list.PathFillConvex(col);
    return;
  }
  switch (shape.kind) {
    case SpriteShape::Kind::Circle: {
      ImVec2 c((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
      list.AddCircleFilled(c, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f, col, 32);
      break;
    }
    case SpriteShape::Kind::Rounded:
      list.AddRectFilled(lo, hi, col, std::min(hi.x - lo.x, hi.y - lo.y) * shape.corner);
      break;
    case SpriteShape::Kind::Rect:
      list.AddRectFilled(lo, hi, col);
      break;
  }
}

// The returned views point into the caller's text, which must outlive them.
std::vector<std::string_view> HudRenderer::WrapLines(std::string_view all, float size, float width) const {
  // Explicit breaks always; long lines wrap between words at the rect's width, as UI text
  // does by default. A single word wider than the rect stays whole.
  std::vector<std::string_view> lines;
  auto measure = [&](std::string_view t) {
    return font_->CalcTextSizeA(size, FLT_MAX, 0.0f, t.data(), t.data() + t.size()).x;
  };
  size_t start = 0;
  // The test includes the end position, so text ending in a line break yields a last empty line,
  // and empty text yields one.
  while (start <= all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    // Half a unit of slack keeps a line that just fits from wrapping over a rounding difference.
    while (measure(line) > width + 0.5f) {
      size_t cut = std::string_view::npos;
      // Finds the last space whose prefix still fits, so each line takes as many words as it can.
      for (size_t space = line.find(' '); space != std::string_view::npos; space = line.find(' ', space + 1)) {
        if (measure(line.substr(0, space)) > width + 0.5f) break;
        cut = space;
      }
      if (cut == std::string_view::npos) break;
      lines.push_back(line.substr(0, cut));
      line = line.substr(cut + 1);
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void HudRenderer::DrawText(const engine::Text& text, const engine::UIDrawItem& item, ImDrawList& list) const {
  if (text.text.empty() || !font_) return;
  const Rect r = item.screenRect;
  const float size = static_cast<float>(text.fontSize) * CanvasScale(item) / ppp_;
  if (size < 1.0f) return;
  const float lineHeight = size * text.lineSpacing;
  const int a = static_cast<int>(text.alignment);
  // The alignment values must run row by row: 5 gives column 2, row 1, which is right and middle.
  const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float left = r.x / ppp_, width = r.width / ppp_;
  std::vector<std::string_view> lines = WrapLines(text.text, size, width);
  float blockHeight = lineHeight * static_cast<float>(lines.size());
  float top = (height_ - r.yMax()) / ppp_, boxHeight = r.height / ppp_;
  // A block taller than its box makes the difference negative, so middle text spills out both ways
  // and lower text upward.
  float y = top + (row == 0 ? 0.0f : row == 1 ? (boxHeight - blockHeight) * 0.5f : boxHeight - blockHeight);
  ImU32 col = Colour(item.color);
  for (std::string_view line : lines) {
    ImVec2 extent = font_->CalcTextSizeA(size, FLT_MAX, 0.0f, line.data(), line.data() + line.size());
    float x = left + (column == 0 ? 0.0f : column == 1 ? (width - extent.x) * 0.5f : width - extent.x);
    // Only the drawn position is rounded to whole units; y keeps its fraction, so rounding errors
    // don't add up down the lines.
    list.AddText(font_, size, ImVec2(std::round(x), std::round(y)), col, line.data(), line.data() + line.size());
    y += lineHeight;
  }
}

}  // namespace platform
