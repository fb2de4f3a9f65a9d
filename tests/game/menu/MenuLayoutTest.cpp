/*
 * Loads the menu and the battle at several window sizes and looks for visible graphics that stick
 * out of the window. Outside returns the names of the offenders, so an empty string is a pass and
 * a failure tells what to look at. The size has to be set before the scene is loaded, and Press
 * moves the menu from one screen to the next between measurements.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/InGameUI.h"
#include "support/BattleFixture.h"

namespace {

class MenuLayoutTest : public testing_support::BattleFixture {
 protected:
  // Every visible picture and text of the menu that is not wholly inside the window, but for
  // backdrops that cover all of it.
  std::string Outside(int w, int h, const engine::Transform* under = nullptr) {
    std::string out;
    for (engine::Graphic* g : scene().FindObjectsOfType<engine::Graphic>()) {
      // Disabled or fully transparent graphics cannot be seen, so their place does not matter.
      if (!g->enabled() || g->color.w <= 0.0f) continue;
      if (under && !Below(g->transform(), *under)) continue;
      const engine::Rect r = engine::RectTransform::Of(g->gameObject()).screenRect();
      // A backdrop may reach past the edges as long as it leaves no gap on any side.
      const bool covers = r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= w && r.y + r.height >= h;
      if (covers) continue;
      // One pixel of slack absorbs rounding: in a window 1200 wide a right edge at 1201 passes and
      // one at 1202 does not.
      if (r.x < -1.0f || r.y < -1.0f || r.x + r.width > w + 1.0f || r.y + r.height > h + 1.0f)
        out += g->gameObject().name() + " ";
    }
    return out;
  }
  // The root counts as below itself, so a panel's own graphic is measured too.
  static bool Below(const engine::Transform& t, const engine::Transform& root) {
    for (const engine::Transform* p = &t; p; p = p->parent())
      if (p == &root) return true;
    return false;
  }
  void Press(const char* name) {
    engine::GameObject* go = scene().Find(name);
    ASSERT_NE(go, nullptr) << name;
    go->GetComponent<engine::Button>()->Press();
    // Gives the screen change time to finish before the caller measures.
    Step(60);
  }
};

TEST_F(MenuLayoutTest, EveryMenuScreenFitsWideAndTallWindows) {
  struct Size {
    int w, h;
  } sizes[] = {{1920, 1080}, {1200, 700}, {540, 960}, {1080, 2340}};
  for (const Size& s : sizes) {
    engine::Screen::SetSize(s.w, s.h);
    engine::SceneManager::LoadImmediately(1);
    Step(30);
    EXPECT_EQ(Outside(s.w, s.h), "") << "the map at " << s.w << " x " << s.h;
    Press("ArmyTab");
    EXPECT_EQ(Outside(s.w, s.h), "") << "ARMY at " << s.w << " x " << s.h;
    Press("MapTab");
    Press("CollectionTab");
    EXPECT_EQ(Outside(s.w, s.h), "") << "CARDS at " << s.w << " x " << s.h;
  }
}

TEST_F(MenuLayoutTest, TheBattlesPauseAndResultScreensFitAWideWindow) {
  struct Size {
    int w, h;
  } sizes[] = {{1920, 1080}, {1200, 700}};
  for (const Size& s : sizes) {
    engine::Screen::SetSize(s.w, s.h);
    game::InGameUI& ui = LoadBattle();
    for (engine::GameObject* panel : {ui.pausePanel, ui.levelCompletePanel, ui.levelFailPanel}) {
      panel->SetActive(true);
      Step();
      // Only what is under the panel is measured, so the rest of the battle's interface cannot
      // fail this test.
      EXPECT_EQ(Outside(s.w, s.h, &panel->transform()), "") << panel->name() << " at " << s.w << " x " << s.h;
      panel->SetActive(false);
    }
  }
}

}  // namespace
