/*
 * Builds the army screen's objects and hands pointers to them to a CardManager, which is called
 * back when a card, an upgrade or the close button is clicked. One panel number, 0 to 4 for
 * soldiers and 5 to 9 for skills, links a card's row, its texts, its icons and its upgrade button,
 * so the loops must keep the same order. The manager and the tutorial sit on the holder, while
 * everything that can be hidden sits below it. The ready dot is the exception: it hangs on the
 * opener, so it can show while the screen is hidden.
 */
#include "content/ArmyScreenBuilder.h"

#include "content/ArmyCards.h"
#include "content/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/CardManager.h"
#include "game/menu/MenuTutorialOnMenu.h"
#include "game/menu/PanelAnimatorController.h"

namespace content {

using engine::GameObject;
using engine::Vector2;
using engine::Vector4;
using game::CardManager;

namespace {

const Vector4 kSoldier{0.25f, 0.50f, 0.85f, 1.0f};
const Vector4 kSkill{0.90f, 0.55f, 0.18f, 1.0f};

// Makes one card with its parts and returns pointers to those the manager needs. The scene's
// objects are built here; the returned Card only refers to them.
CardManager::Card BuildCardRow(UiKit& kit, GameObject& grid, int panel, const ArmyCard& card,
                               std::shared_ptr<const engine::AnimatorController> pop) {
  const bool soldier = panel < 5;
  const int column = soldier ? panel : panel - 5;
  // Columns are 580 apart around the centre, soldiers above and skills below. Panel 7 is column 2,
  // so x is -1160 + 580 * 2 = 0 and y is -500; panel 4 ends the upper row at x = 1160.
  const Vector2 at(-1160.0f + 580.0f * static_cast<float>(column), soldier ? 500.0f : -500.0f);
  CardManager::Card c;
  c.AlwaysOn = card.alwaysOn;
  // Made before the button and with the same centre: 600x940 against 540x880 leaves a rim of 30 on
  // each side.
  engine::Image& glow = kit.Panel("Glow", grid, {{0.5f, 0.5f}, at, {600, 940}}, Vector4(1.0f, 0.85f, 0.3f, 0.45f));
  glow.raycastTarget = false;
  glow.gameObject().SetActive(false);
  c.Particle = &glow.gameObject();
  engine::Button& button = kit.TextButton("Card" + std::to_string(panel), grid, {{0.5f, 0.5f}, at, {540, 880}}, "", 0,
                                          soldier ? kSoldier : kSkill);
  button.gameObject().AddComponent<engine::Animator>().setController(pop);
  c.CardButton = &button;
  GameObject& b = button.gameObject();
  kit.Label("Name", b, {{0.5f, 1.0f}, {0, -90}, {520, 140}}, card.name, 80);
  kit.Panel("Picture", b, {{0.5f, 0.5f}, {0, 80}, {300, 300}}, Vector4(0.90f, 0.90f, 0.86f, 1.0f),
            (soldier ? "soldier" : "skill") + std::to_string(column))
      .raycastTarget = false;
  c.CardLevelText = &kit.Label("Level", b, {{0.5f, 0.0f}, {0, 270}, {520, 120}}, "0", 100);
  c.CardSlider = &kit.Bar("Progress", b, {{0.5f, 0.0f}, {0, 150}, {440, 70}}, palette::kShade, palette::kGreen, false);
  // The fill is reached by position, as the first child of the bar's first child, so this line
  // depends on the order in which UiKit::Bar makes its parts.
  c.CardSliderFillImg = c.CardSlider->transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<engine::Image>();
  c.CardCountText = &kit.Label("Count", b, {{0.5f, 0.0f}, {0, 150}, {440, 90}}, " 0/5", 70);
  engine::Image& badge = kit.Panel("LevelUp", b, {{1.0f, 1.0f}, {-60, -60}, {150, 150}}, palette::kGreen, "circle");
  badge.raycastTarget = false;
  kit.Label("Up", badge.gameObject(), {{0.5f, 0.5f}, {0, 0}, {150, 150}}, "UP", 60);
  badge.gameObject().SetActive(false);
  c.LevelUpImg = &badge.gameObject();
  // The cover has the button's full size and is made last, over the other parts. It is no raycast
  // target, so it does not itself take the presses meant for the card under it.
  engine::Image& locked = kit.Panel("Locked", b, {{0.5f, 0.5f}, {0, 0}, {540, 880}}, Vector4(0.15f, 0.15f, 0.17f, 0.85f));
  locked.raycastTarget = false;
  // The kind's name stays readable on the cover, so a player knows what a card would unlock.
  kit.Label("Name", locked.gameObject(), {{0.5f, 1.0f}, {0, -90}, {520, 140}}, card.name, 80);
  kit.Label("Text", locked.gameObject(), {{0.5f, 0.5f}, {0, -200}, {520, 120}}, "LOCKED", 80);
  engine::Image& lock = kit.Panel("Lock", locked.gameObject(), {{0.5f, 0.5f}, {0, 60}, {200, 200}}, palette::kGrey, "circle");
  lock.raycastTarget = false;
  c.LockedPanel = &locked.gameObject();
  if (card.alwaysOn) locked.gameObject().SetActive(false);  // never locked
  return c;
}

}  // namespace

GameObject& BuildArmyScreen(engine::Scene& scene, GameObject& canvas, const ArmyCards& cards, engine::Button& opener,
                            const std::string& contentDir) {
  UiKit kit(scene);
  // Loaded once and shared by the ten card buttons, each of which has an Animator of its own.
  const auto pop = engine::AnimatorController::Load(contentDir + "/animators/pop.json");
  // The screen's logic stays awake on an empty holder while the screen itself is hidden, so
  // the ready dot and the menu tutorial work from the menu's first frame.
  GameObject& holder = kit.Fill("Army", canvas);
  CardManager& manager = holder.AddComponent<CardManager>();
  game::MenuTutorialOnMenu& tutorial = holder.AddComponent<game::MenuTutorialOnMenu>();
  engine::Image& screen = kit.Panel("ArmyScreen", holder, {{0.5f, 0.5f}, {0, 0}, {3000, 6000}},
                                    Vector4(0.12f, 0.15f, 0.14f, 1.0f), "");
  GameObject& s = screen.gameObject();
  engine::RectTransform::Of(s).StretchToParent();  // covers the whole window; its content stays centred
  tutorial.card_Manager = &manager;
  kit.Label("Title", s, {{0.5f, 0.5f}, {0, 1700}, {2800, 300}}, "ARMY", 240, palette::kGold);

  GameObject& grid = kit.Empty("Cards", s, {{0.5f, 0.5f}, {0, 200}, {3000, 2000}});
  // The order of the pushes is the index: panel 7 becomes names[7], explanations[7] and ranges[7],
  // but skillCards[2] and rangesSkill[2]. Damages and healths have only the five soldier entries.
  for (int panel = 0; panel < 10; ++panel) {
    const ArmyCard& card = panel < 5 ? cards.soldiers[static_cast<size_t>(panel)] : cards.skills[static_cast<size_t>(panel - 5)];
    // The row is copied into the manager's list below, and the copy points at the same button, so
    // a listener added through either is the same.
    CardManager::Card row = BuildCardRow(kit, grid, panel, card, pop);
    UiKit::SoundOnClick(*row.CardButton, "buttonClick");
    row.CardButton->onClick.AddListener([&manager, &tutorial, panel] {
      manager.CardPanelActivate(panel);
      (void)tutorial;
    });
    (panel < 5 ? manager.soldierCards : manager.skillCards).push_back(row);
    manager.names.push_back(card.name);
    manager.explanations.push_back(card.explanation);
    manager.ranges.push_back(card.range);
    if (panel < 5) {
      manager.damages.push_back(card.damage);
      manager.healths.push_back(card.health);
    } else {
      manager.rangesSkill.push_back(card.range);
    }
  }
  engine::Button& back = kit.TextButton("Back", s, {{0.5f, 0.5f}, {0, -1500}, {1200, 320}}, "BACK", 150, palette::kGrey);
  // Hides the screen but not the holder, so the manager and the tutorial stay active. The capture
  // refers to the GameObject itself and not to a local, so it holds after this function returns.
  back.onClick.AddListener([&s] { s.SetActive(false); });
  UiKit::SoundOnClick(back, "buttonClick");

  // The detail panel over the grid.
  engine::Image& panelBack = kit.Panel("CardPanel", s, {{0.5f, 0.5f}, {0, 0}, {2700, 3600}}, palette::kDark);
  GameObject& p = panelBack.gameObject();
  // The detail panel is a child of the screen, so hiding the screen hides it as well.
  manager.cardPanel = &p;
  p.AddComponent<engine::Animator>().setController(engine::AnimatorController::Load(contentDir + "/animators/cardpanel.json"));
  p.AddComponent<game::PanelAnimatorController>();
  manager.cardName = &kit.Label("Name", p, {{0.5f, 1.0f}, {0, -200}, {2500, 250}}, "", 200, palette::kGold);
  GameObject& big = kit.Empty("BigIcons", p, {{0.5f, 1.0f}, {-700, -800}, {800, 800}});
  GameObject& small = kit.Empty("SmallIcons", p, {{0.5f, 1.0f}, {700, -600}, {300, 300}});
  GameObject& upgrades = kit.Empty("UpgradeButtons", p, {{0.5f, 0.0f}, {0, 600}, {1400, 340}});
  // Each card gets a big icon, a small icon and an upgrade button, stacked on one spot and hidden.
  // The manager is handed only the three parents, so child n of each must stay the one for panel
  // n; another child put in between would shift the rest.
  for (int panel = 0; panel < 10; ++panel) {
    const bool soldier = panel < 5;
    const std::string sprite = (soldier ? "soldier" : "skill") + std::to_string(soldier ? panel : panel - 5);
    kit.Panel("Big" + std::to_string(panel), big, {{0.5f, 0.5f}, {0, 0}, {800, 800}}, soldier ? kSoldier : kSkill, sprite)
        .gameObject()
        .SetActive(false);
    kit.Panel("Small" + std::to_string(panel), small, {{0.5f, 0.5f}, {0, 0}, {300, 300}}, soldier ? kSoldier : kSkill, "circle")
        .gameObject()
        .SetActive(false);
    engine::Button& up = kit.TextButton("Upgrade" + std::to_string(panel), upgrades, {{0.5f, 0.5f}, {0, 0}, {1400, 340}},
                                        "Upgrade", 150, palette::kGreen);
    // The button starts disabled as well as hidden, so showing it is not enough to make it
    // clickable.
    up.setInteractable(false);
    // The panel number is captured by value, because the loop variable is gone when the click
    // comes.
    up.onClick.AddListener([&manager, panel] { manager.CardClick(panel); });
    UiKit::SoundOnClick(up, "growUp");  // a kind unlocked or a level gained
    up.gameObject().SetActive(false);
  }
  manager.iconBigP = &big.transform();
  manager.iconsSmallP = &small.transform();
  manager.upgradeButtonP = &upgrades.transform();
  manager.levelText = &kit.Label("Level", p, {{0.5f, 1.0f}, {700, -950}, {900, 200}}, "1", 160);
  manager.levelSlider = &kit.Bar("LevelBar", p, {{0.5f, 1.0f}, {700, -1150}, {900, 90}}, palette::kShade, palette::kGreen, false);
  manager.levelSliderText = &kit.Label("LevelBarText", p, {{0.5f, 1.0f}, {700, -1150}, {900, 110}}, "", 80);
  manager.explanation = &kit.Label("Explanation", p, {{0.5f, 0.5f}, {0, 100}, {2400, 400}}, "", 110);
  GameObject& soldierStats = kit.Empty("SoldierStats", p, {{0.5f, 0.5f}, {0, -500}, {2400, 700}});
  // Adds a caption at x = -700 and an empty value label at x = 150 on the same line, and returns
  // the value label for the manager to fill. The upgrade labels made beside it use x = 750 with
  // the same y, so a line must be moved in both places.
  auto stat = [&kit](GameObject& parent, const char* name, float y, const char* caption) {
    kit.Label(std::string(name) + "Caption", parent, {{0.5f, 0.5f}, {-700, y}, {800, 180}}, caption, 110);
    return &kit.Label(name, parent, {{0.5f, 0.5f}, {150, y}, {600, 180}}, "", 120);
  };
  manager.Damage = stat(soldierStats, "Damage", 220, "DAMAGE");
  manager.DamageUpgrade = &kit.Label("DamageUpgrade", soldierStats, {{0.5f, 0.5f}, {750, 220}, {400, 180}}, "", 120, palette::kGreen);
  manager.Health = stat(soldierStats, "Health", 0, "HEALTH");
  manager.HealthUpgrade = &kit.Label("HealthUpgrade", soldierStats, {{0.5f, 0.5f}, {750, 0}, {400, 180}}, "", 120, palette::kGreen);
  manager.Range = stat(soldierStats, "Range", -220, "RANGE");
  // Takes the same place as the soldier block, so the two would overlap if both were shown.
  GameObject& skillStats = kit.Empty("SkillStats", p, {{0.5f, 0.5f}, {0, -500}, {2400, 700}});
  manager.rangeSkillText = stat(skillStats, "RangeSkill", 0, "RANGE");
  manager.rangeSkillUpgradedText =
      &kit.Label("RangeSkillUpgraded", skillStats, {{0.5f, 0.5f}, {750, 0}, {400, 180}}, "", 120, palette::kGreen);
  // Index 0 is the soldier block and index 1 the skill block.
  manager.SpellPanels[0] = &soldierStats;
  manager.SpellPanels[1] = &skillStats;
  engine::Button& close = kit.TextButton("Close", p, {{1.0f, 1.0f}, {-180, -180}, {250, 250}}, "X", 150, palette::kRed);
  close.onClick.AddListener([&manager] { manager.CardPanelClose(); });
  UiKit::SoundOnClick(close, "buttonClick");
  p.SetActive(false);

  // The ready dot rides on the menu's army button.
  engine::Image& dot = kit.Panel("Dot", opener.gameObject(), {{1.0f, 1.0f}, {-20, -20}, {170, 170}}, palette::kRed, "circle");
  // A press on the dot's corner should count for the button beneath, so the dot takes no raycasts.
  dot.raycastTarget = false;
  dot.gameObject().SetActive(false);
  manager.NotificationDot = &dot.gameObject();
  GameObject* screenPtr = &s;
  // The screen is made active before the tutorial hears of the click, so the tutorial finds it
  // already open.
  opener.onClick.AddListener([screenPtr, &tutorial] {
    screenPtr->SetActive(true);
    tutorial.CardUIButtonClicked();
  });
  tutorial.TutorialObjectsUI = &engine::RectTransform::Of(opener.gameObject());
  // Hidden only once it is fully built. The holder that is returned stays active.
  s.SetActive(false);
  return holder;
}

}  // namespace content
