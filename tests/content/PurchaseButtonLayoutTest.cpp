/*
 * Checks the purchase buttons of both battle drawers for layout and for colour. The layout test
 * sizes the screen, loads a battle, opens the drawers, writes wide texts into every button and
 * compares the screen rects of its parts, with text placed by measuring it in the HUD font. The
 * colour test walks each button's object tree, blends image colours on the way down and compares
 * each label with what lies behind it. Both get their buttons from the drawers of a freshly loaded
 * battle, so the screen size has to be set before that load.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/render/RenderSettings.h"
#include "support/BattleFixture.h"
#include "support/ContentDir.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::Vector4;

// The HUD font as the renderer sets it, for measuring text.
class HudFont {
 public:
  HudFont() {
    const platform::RenderSettings s =
        platform::RenderSettings::Load(testing_support::ContentDir() + "/render.json");
    // The atlas owns the font, so this pointer is good only while the atlas lives. It stays null
    // when the file can't be loaded, and Width() dereferences it, so callers must check loaded()
    // first.
    font_ = atlas_.AddFontFromFileTTF(s.font.c_str(), s.fontPixels);
    if (font_) atlas_.Build();
  }
  bool loaded() const { return font_ != nullptr; }
  float Width(const std::string& text, float pixels) const {
    // FLT_MAX and a wrap width of 0 keep the text on one uncut line, so the result is the full
    // width even where it exceeds the label's rect.
    return font_->CalcTextSizeA(pixels, FLT_MAX, 0.0f, text.c_str(), text.c_str() + text.size()).x;
  }

 private:
  ImFontAtlas atlas_;
  ImFont* font_ = nullptr;
};

// Where a label's letters lie on the screen: its measured line placed in its rect as its
// alignment places it.
Rect InkRect(const engine::Text& t, const HudFont& font) {
  const engine::RectTransform& rt = *t.rectTransform();
  const Rect r = rt.screenRect();
  // The font size is in canvas units while screenRect() is in pixels, so the canvas scale has to
  // be applied before the two are compared.
  const float size = static_cast<float>(t.fontSize) * rt.canvas()->scaleFactor();
  const float w = font.Width(t.text, size), h = size;
  // The alignment values form a grid of three columns by three rows, read row by row: 5 gives
  // column 2 and row 1, which is right-aligned and vertically centred.
  const int a = static_cast<int>(t.alignment), column = a % 3, row = a / 3;
  const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
  // Screen y grows upwards, so the top row hangs from yMax and the bottom row sits on r.y.
  const float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
  return {x, y, w, h};
}

// Rects must cut into each other by more than half a pixel on both axes to count. With one ending
// at x = 10 and the other starting at 9.6, 9.6 + 0.5 is not below 10, so they only touch.
bool Overlap(const Rect& a, const Rect& b) {
  const float e = 0.5f;  // rounding
  return a.x + e < b.xMax() && b.x + e < a.xMax() && a.y + e < b.yMax() && b.y + e < a.yMax();
}
bool Inside(const Rect& in, const Rect& out) {
  const float e = 0.5f;
  return in.x >= out.x - e && in.y >= out.y - e && in.xMax() <= out.xMax() + e && in.yMax() <= out.yMax() + e;
}

// Throws instead of returning null, so a missing child ends the test with the names of both parent
// and child.
GameObject& Child(GameObject& parent, const char* name) {
  engine::Transform* t = parent.transform().Find(name);
  if (!t) throw std::runtime_error(parent.name() + " has no " + name);
  return t->gameObject();
}
Rect ScreenRect(GameObject& g) { return engine::RectTransform::Of(g).screenRect(); }

// WCAG contrast of two opaque colours.
float Luminance(Vector4 c) {
  // Undoes the sRGB curve for one channel; the weights below apply to linear light, not to stored
  // values.
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.x) + 0.7152f * lin(c.y) + 0.0722f * lin(c.z);
}
float Contrast(Vector4 a, Vector4 b) {
  float la = Luminance(a) + 0.05f, lb = Luminance(b) + 0.05f;
  // The lighter colour goes on top, so argument order doesn't matter and the ratio is at least 1:
  // white on black gives 1.05 / 0.05 = 21.
  return la > lb ? la / lb : lb / la;
}

// Every label under `g`, shown or not, with the colour behind it: the images from the
// button down to the label blended over one another.
void CollectLabels(GameObject& g, Vector4 behind, std::vector<std::pair<engine::Text*, Vector4>>& out) {
  if (auto* img = g.GetComponent<engine::Image>()) {
    const float a = img->color.w;
    // Ordinary alpha blending, with the result made opaque for the next layer: white at alpha 0.25
    // over black leaves a grey of 0.25. It runs before the text check because a label on the same
    // object as an image is read against that image.
    behind = Vector4(glm::vec3(img->color) * a + glm::vec3(behind) * (1.0f - a), 1.0f);
  }
  if (auto* t = g.GetComponent<engine::Text>()) out.emplace_back(t, behind);
  // The colour is passed by value, so each child starts from its parent's blend and an image on
  // one sibling does not tint the next.
  for (int i = 0; i < g.transform().childCount(); ++i) CollectLabels(g.transform().GetChild(i)->gameObject(), behind, out);
}

class PurchaseButtonLayoutTest : public testing_support::BattleFixture {
 protected:
  // Both drawers open on a first battle.
  game::InGameUI& OpenDrawers() {
    game::InGameUI& ui = LoadBattle(2);
    ui.soldier_CardsUIToggle->setIsOn(true);
    ui.skill_CardsUIToggle->setIsOn(true);
    Step();
    return ui;
  }
  // The entries are copies, but they hold pointers to the live widgets, so text written through
  // them changes the real buttons.
  std::vector<game::InGameUI::Incremental> Buttons(game::InGameUI& ui) const {
    std::vector<game::InGameUI::Incremental> all = ui.soldierButtons;
    all.insert(all.end(), ui.skillButtons.begin(), ui.skillButtons.end());
    return all;
  }
};

TEST_F(PurchaseButtonLayoutTest, EveryNameFitsItsButtonClearOfTheIconHotkeyLevelPriceAndInfoButton) {
  HudFont font;
  if (!font.loaded()) GTEST_SKIP() << "the HUD font is not installed";
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // Set before the battle is loaded, so the whole interface is built for this size.
    engine::Screen::SetSize(w, h);
    game::InGameUI& ui = OpenDrawers();
    for (game::InGameUI::Incremental& b : Buttons(ui)) {
      GameObject& button = b.button->gameObject();
      SCOPED_TRACE(button.name());
      const Rect whole = ScreenRect(button);
      // The widest texts these can show: a two-digit level and a three-digit price.
      b.levelText->text = "Level 99";
      b.priceText->text = "999";
      engine::Text& name = *Child(Child(button, "NameBar"), "Name").GetComponent<engine::Text>();
      engine::Text& key = *Child(Child(button, "KeyCap"), "Key").GetComponent<engine::Text>();
      GameObject& info = Child(button, "Info");
      ASSERT_EQ(name.text, button.name());
      // Labels count by their letters and the other parts by their whole rect, so empty space in a
      // label's rect may lie under a neighbour without failing.
      const std::vector<std::pair<const char*, Rect>> parts = {
          {"name", InkRect(name, font)},
          {"icon", ScreenRect(Child(button, "Icon"))},
          {"hotkey", ScreenRect(Child(button, "KeyCap"))},
          {"info button", ScreenRect(info)},
          {"level", InkRect(*b.levelText, font)},
          {"coin", ScreenRect(Child(b.priceText->transform().parent()->gameObject(), "Coin"))},
          {"price", InkRect(*b.priceText, font)},
      };
      // Being clear of the neighbours is not enough: each text must also fit the width of its own
      // rect, with half a pixel for rounding.
      for (engine::Text* t : {&name, &key, b.levelText, b.priceText})
        EXPECT_LE(InkRect(*t, font).width, t->rectTransform().screenRect().width + 0.5f) << t->text << " is cut";
      EXPECT_GE(InkRect(name, font).height, 12.0f) << "the name is too small to read";
      for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(Inside(parts[i].second, whole)) << parts[i].first << " leaves the button";
        // Starting at i + 1 takes each pair once and never compares a part with itself; seven
        // parts make 21 pairs.
        for (size_t j = i + 1; j < parts.size(); ++j)
          EXPECT_FALSE(Overlap(parts[i].second, parts[j].second)) << parts[i].first << " covers " << parts[j].first;
      }
      // A locked kind still says what it is, and its words keep clear of the info button.
      GameObject& locked = *b.LockedCover;
      for (const char* label : {"Name", "Locked"}) {
        const Rect ink = InkRect(*Child(locked, label).GetComponent<engine::Text>(), font);
        EXPECT_TRUE(Inside(ink, whole)) << label;
        EXPECT_FALSE(Overlap(ink, ScreenRect(info))) << label << " under the info button";
      }
    }
    // Drops this battle so that the next size loads its own.
    engine::SceneManager::Unload();
  }
}

TEST_F(PurchaseButtonLayoutTest, EveryLabelOnAPurchaseButtonStandsOutFromWhatIsBehindIt) {
  game::InGameUI& ui = OpenDrawers();
  for (game::InGameUI::Incremental& b : Buttons(ui)) {
    GameObject& button = b.button->gameObject();
    std::vector<std::pair<engine::Text*, Vector4>> labels;
    // Opaque black stands in for whatever is behind the button, and shows through wherever the
    // button's images are translucent.
    CollectLabels(button, Vector4(0.0f, 0.0f, 0.0f, 1.0f), labels);
    ASSERT_GE(labels.size(), 6u);  // name, key, level, price, "i", and the locked cover's
    bool sawPrice = false;
    for (auto& [text, behind] : labels) {
      // Matching by pointer proves that the walk reached the live price label; without it, a price
      // outside the button's tree would go unchecked unnoticed.
      sawPrice |= text == b.priceText;
      // 4.5 is the WCAG AA minimum for normal-sized text.
      EXPECT_GE(Contrast(text->color, behind), 4.5f) << button.name() << ": \"" << text->text << "\"";
    }
    EXPECT_TRUE(sawPrice);
  }
}

}  // namespace
