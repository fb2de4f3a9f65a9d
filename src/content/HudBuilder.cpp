/*
 * Builds the battle HUD under one screen-space canvas and stores pointers to its parts in
 * InGameUI, which works them afterwards. BuildBattleHud first creates the root and its components,
 * because the Hud bundle handed to the builders refers to them, then calls the builders in
 * sequence. The sequence matters twice: later siblings draw over earlier ones, and the tutorial
 * wiring near the end looks for the level-complete panel. Presses come back through listeners that
 * call InGameUI and, for the purchase buttons, TutorialBehaviour. The Hud is a local, so the
 * listeners here capture components or plain values instead of the bundle.
 */
#include "content/HudBuilder.h"

#include <string>

#include "content/BattleConfig.h"
#include "content/HandBuilder.h"
#include "content/HudParts.h"
#include "content/SceneAssets.h"
#include "content/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/battle/InGameUI.h"
#include "game/battle/MoneyUIMovement.h"
#include "game/battle/TransitionCircle.h"
#include "game/tutorial/MenuTutorialOnGameplay.h"
#include "game/tutorial/PointerArrow.h"
#include "game/tutorial/TutorialBehaviour.h"

namespace content {

using namespace hud;

namespace {

// The purchase button's layout in canvas units from its centre (see BuildPurchaseButton).
namespace purchase {
// The sizes and positions depend on each other. Vertically the button reaches from -250 to 250:
// the name bar takes 130 to 240, the picture -75 to 125 and the bottom bar -230 to -120, so
// growing one row means moving its neighbours.
const Vector2 kButtonSize{540, 500}, kBarSize{510, 110}, kNameSize{490, 110}, kCornerSize{110, 110};
const Vector2 kNameBarAt{0, 185}, kInfoBarAt{0, -175};
// Across the middle row the key cap takes -250 to -140, the picture -100 to 100 and the info
// button 140 to 250, which uses the inner width of a 540-wide button with 20 to spare at each
// side.
const Vector2 kIconAt{0, 25}, kIconSize{200, 200}, kKeyAt{-195, 25}, kInfoAt{195, 25};
// Inside the bottom bar: the level on the left half, the coin and price on the right half.
const Vector2 kLevelAt{-130, 0}, kLevelSize{240, 110}, kPriceAt{130, 0}, kPriceSize{240, 110};
// Together these fill the 240-wide price area: the coin covers 5 to 75 from its left edge and the
// text 80 to 240, leaving a gap of 5.
constexpr float kCoinSide = 70, kPriceTextWidth = 160;
// The "locked" caption stands where the level and price are, which the locked cover hides.
const Vector2 kLockedAt = kInfoBarAt;
// The longest kind names ("Flamethrower", "Breaker Shell") fit the name bar at this size.
constexpr int kNameFont = 79, kKeyFont = 99, kLevelFont = 64, kPriceFont = 96;
const Vector4 kBarColour{0.06f, 0.07f, 0.10f, 0.78f};
}  // namespace purchase

// Creates the money, stage, pause, progress and experience displays and hands InGameUI a pointer
// to each part it has to update or show. The starting texts, such as "0" and "1", are placeholders
// for the values it writes later.
void BuildTopBar(Hud& h) {
  InGameUI& ui = h.ui;
  engine::Image& bar =
      h.kit.Panel("TopBar", h.root, {{0.5f, 1.0f}, {0, -220}, {3000, 440}}, palette::kDark, "");
  GameObject& top = bar.gameObject();
  top.setTag("IgnoreUI");

  // The HUD coin icon; the victory payout's flying coins are copies of it.
  engine::Template coinTemplate;
  coinTemplate.name = "Coin";
  const auto pop = h.Controller("pop");
  // The controller is captured by value because the template is kept and can be built again long
  // after this function and its Hud are gone.
  coinTemplate.build = [pop](GameObject& coin) {
    UiKit::Place(coin, {{0.0f, 0.5f}, {240, 0}, {220, 220}});
    engine::Image& img = coin.AddComponent<engine::Image>();
    img.color = palette::kGold;
    img.sprite = "coin";
    img.raycastTarget = false;
    coin.AddComponent<engine::Animator>().setController(pop);
    // The mover starts disabled, so the coin in the bar stays at its place; a copy flies only once
    // its mover is enabled.
    coin.AddComponent<game::MoneyUIMovement>().setEnabled(false);
  };
  // The pointer is taken from the stored template, since the local one has been moved from and
  // dies with this function.
  ui.coinTemplate = &h.assets.Add(std::move(coinTemplate));
  // The coin in the bar is itself built from the template, so it and the payout's copies share one
  // look.
  GameObject& coin = h.scene.Instantiate(*ui.coinTemplate, &top.transform());
  ui.moneyTemplate = &coin;
  ui.moneyText = &h.kit.Label("Money", top, {{0.0f, 0.5f}, {720, 0}, {640, 240}}, "0",
                              static_cast<int>(kLarge), palette::kGold);
  ui.moneyText->alignment = engine::TextAnchor::MiddleLeft;

  GameObject& indicator = h.kit.Empty("LevelIndicator", top, {{0.5f, 0.5f}, {0, 0}, {900, 400}});
  ui.levelIndicator = &indicator;
  h.kit.Label("StageCaption", indicator, {{0.5f, 1.0f}, {0, -90}, {900, 150}}, h.config.Text("stage"),
              static_cast<int>(kSmall));
  ui.levelText =
      &h.kit.Label("Stage", indicator, {{0.5f, 0.0f}, {0, 140}, {900, 260}}, "1", static_cast<int>(kLarge));

  engine::Button& pause = h.kit.TextButton("Pause", top, {{1.0f, 0.5f}, {-240, 0}, {280, 280}}, "II",
                                           static_cast<int>(kLarge), palette::kGrey);
  ui.pauseButton = &pause.gameObject();
  // ui is a component of the HUD root above this button, so the reference holds for as long as the
  // button can be pressed.
  pause.onClick.AddListener([&ui] { ui.PauseGame(); });

  engine::Slider& progress = h.kit.Bar("Progress", h.root, {{0.5f, 1.0f}, {0, -500}, {1600, 60}},
                                       palette::kDark, palette::kGreen, false);
  ui.progressSlider = &progress.gameObject();

  engine::Image& level =
      h.kit.Panel("LevelPanel", h.root, {{0.0f, 1.0f}, {560, -660}, {1000, 220}}, palette::kDark);
  ui.levelPanel = &level.gameObject();
  level.gameObject().setTag("IgnoreUI");
  engine::Image& badge = h.kit.Panel("Badge", level.gameObject(), {{0.0f, 0.5f}, {110, 0}, {200, 200}},
                                     palette::kBlue, "circle");
  ui.playerLevelText = &h.kit.Label("Level", badge.gameObject(), {{0.5f, 0.5f}, {0, 0}, {200, 200}}, "1",
                                    static_cast<int>(kNormal));
  ui.levelSlider = &h.kit.Bar("Experience", level.gameObject(), {{0.0f, 0.5f}, {560, -30}, {640, 60}},
                              palette::kShade, palette::kBlue, false);
  ui.playerExpText = &h.kit.Label("Percent", level.gameObject(), {{0.0f, 0.5f}, {560, 55}, {640, 110}}, "%0",
                                  static_cast<int>(kSmall));
}

// One purchase button, in three rows so nothing covers anything: the kind's name on a dark
// bar across the top; the hotkey, the picture and the "i" button in the middle; the level
// and the price with a coin on a dark bar at the bottom. The dark bars keep white and gold
// text readable on every kind's colour, from dark blue to yellow.
InGameUI::Incremental BuildPurchaseButton(Hud& h, GameObject& drawer, int i, const std::string& name,
                                          int price, Vector4 colour, int soldierIndexBase) {
  using namespace purchase;
  // Collects pointers to the parts that change during play. The objects themselves belong to the
  // scene, so returning the record by value is fine.
  InGameUI::Incremental rec;
  // Centres are 580 apart and buttons 540 wide, leaving gaps of 40. Button 0 sits at -1160 and
  // button 4 at 1160, so the row ends at 1430 either side of the centre, inside the 3000-wide
  // drawer.
  engine::Button& b = h.kit.TextButton(
      name, drawer, {{0.5f, 0.5f}, {-1160.0f + 580.0f * static_cast<float>(i), 0}, kButtonSize}, "", 0, colour);
  h.AddPopper(b.gameObject());
  rec.button = &b;
  GameObject& go = b.gameObject();
  go.setTag("IgnoreUI");  // a press on a purchase button is not a press on the field
  auto bar = [&h](const char* barName, GameObject& parent, Vector2 at) -> GameObject& {
    engine::Image& img = h.kit.Panel(barName, parent, {{0.5f, 0.5f}, at, kBarSize}, kBarColour);
    // The bars lie over the button, and as raycast targets they would take presses meant for it.
    img.raycastTarget = false;
    return img.gameObject();
  };
  GameObject& nameBar = bar("NameBar", go, kNameBarAt);
  h.kit.Label("Name", nameBar, {{0.5f, 0.5f}, {0, 0}, kNameSize}, name, kNameFont);
  // Soldiers pass a base of 0 and skills 5, so pictures 0 to 4 are soldiers and 5 to 9 skills;
  // skill 2 uses index 7. The info button below counts the same way.
  h.kit.Panel("Icon", go, {{0.5f, 0.5f}, kIconAt, kIconSize}, Vector4(0.90f, 0.90f, 0.86f, 1.0f),
              CardSprite(soldierIndexBase + i))
      .raycastTarget = false;
  // The keyboard key that presses it, as a key cap left of the picture.
  engine::Image& cap = h.kit.Panel("KeyCap", go, {{0.5f, 0.5f}, kKeyAt, kCornerSize}, kBarColour);
  cap.raycastTarget = false;
  // The first argument tells the two rows apart: a base of 0 means the soldier row.
  h.kit.Label("Key", cap.gameObject(), {{0.5f, 0.5f}, {0, 0}, kCornerSize},
              InGameUI::PurchaseKeyLabel(soldierIndexBase == 0, i), kKeyFont, palette::kGold);
  GameObject& infoBar = bar("InfoBar", go, kInfoBarAt);
  rec.levelText = &h.kit.Label("LevelText", infoBar, {{0.5f, 0.5f}, kLevelAt, kLevelSize}, "Level 1", kLevelFont);
  GameObject& priceHolder = h.kit.Empty("Price", infoBar, {{0.5f, 0.5f}, kPriceAt, kPriceSize});
  h.kit.Panel("Coin", priceHolder, {{0.0f, 0.5f}, {kCoinSide * 0.5f + 5, 0}, {kCoinSide, kCoinSide}}, palette::kGold,
              "coin")
      .raycastTarget = false;
  // Anchored to the right edge while the coin is anchored to the left. Left alignment keeps the
  // first digit beside the coin whatever the price's length.
  rec.priceText = &h.kit.Label("PriceText", priceHolder, {{1.0f, 0.5f}, {-kPriceTextWidth * 0.5f, 0}, {kPriceTextWidth, kBarSize.y}},
                               std::to_string(price), kPriceFont, palette::kGold);
  rec.priceText->alignment = engine::TextAnchor::MiddleLeft;
  // The covers take the press of a button that cannot buy, so a refused purchase is heard.
  engine::Image& disabled = h.kit.Panel("DisabledCover", go, {{0.5f, 0.5f}, {0, 0}, kButtonSize}, palette::kShade);
  disabled.gameObject().setTag("IgnoreUI");
  UiKit::SoundOnClick(disabled.gameObject().AddComponent<engine::Button>(), "wrongDoor");
  // This cover is left active, unlike the locked one, so a new button refuses presses until the
  // cover is hidden.
  rec.disabledCover = &disabled.gameObject();
  engine::Image& locked =
      h.kit.Panel("LockedCover", go, {{0.5f, 0.5f}, {0, 0}, kButtonSize}, Vector4(0.2f, 0.2f, 0.22f, 0.92f));
  locked.gameObject().setTag("IgnoreUI");
  UiKit::SoundOnClick(locked.gameObject().AddComponent<engine::Button>(), "wrongDoor");
  // The kind's name on the cover where it stands on the button, so a locked one still says what it is.
  h.kit.Label("Name", locked.gameObject(), {{0.5f, 0.5f}, kNameBarAt, kNameSize}, name, kNameFont);
  h.kit.Label("Locked", locked.gameObject(), {{0.5f, 0.5f}, kLockedAt, {kNameSize.x, kBarSize.y}},
              h.config.Text("locked"), static_cast<int>(kSmall));
  // Hidden at first. It was created after the disabled cover, so it lies on top when both are
  // shown.
  locked.gameObject().SetActive(false);
  rec.LockedCover = &locked.gameObject();
  // Over the covers: a kind can be read about before it can be bought.
  AddInfoButton(h.kit, go, soldierIndexBase + i, {{0.5f, 0.5f}, kInfoAt, kCornerSize});
  return rec;
}

// A drawer toggle with its up/down icons and affordable-count dot, and the drawer it opens.
engine::Toggle& BuildDrawer(Hud& h, GameObject& panel, bool soldiers) {
  InGameUI& ui = h.ui;
  // Soldiers anchor to the panel's left corner and skills to its right. With an offset of 720 and
  // a width of 1240, each toggle covers 100 to 1340 from its own edge, so the two leave 320
  // between them in the 3000-wide panel.
  const float side = soldiers ? 0.0f : 1.0f;
  const Vector4 colour = soldiers ? palette::kBlue : palette::kOrange;
  engine::Image& back = h.kit.Panel(soldiers ? "SoldierToggle" : "SkillToggle", panel,
                                    {{side, 0.0f}, {soldiers ? 720.0f : -720.0f, 220}, {1240, 320}}, colour);
  engine::Toggle& toggle = back.gameObject().AddComponent<engine::Toggle>();
  back.gameObject().setTag("IgnoreUI");
  // Set without notifying, to agree with the closed state built below: the drawer inactive, "+"
  // shown and "-" hidden.
  toggle.SetIsOnWithoutNotify(false);
  h.kit.Label("Label", back.gameObject(), {{0.5f, 0.5f}, {-60, 0}, {900, 300}},
              h.config.Text(soldiers ? "soldiers" : "skills"), static_cast<int>(kNormal));
  std::vector<GameObject*>& icons = soldiers ? ui.SlideIconsSoldier : ui.SlideIconsSkill;
  engine::Text& up = h.kit.Label("Open", back.gameObject(), {{1.0f, 0.5f}, {-130, 0}, {180, 200}}, "+",
                                 static_cast<int>(kNormal));
  engine::Text& down = h.kit.Label("Close", back.gameObject(), {{1.0f, 0.5f}, {-130, 0}, {180, 200}}, "-",
                                   static_cast<int>(kNormal));
  down.gameObject().SetActive(false);
  // The order is fixed: element 0 is the icon for a closed drawer and element 1 the icon for an
  // open one. Both occupy the same spot, so only one should be active at a time.
  icons = {&up.gameObject(), &down.gameObject()};

  engine::Image& dot =
      h.kit.Panel("Dot", back.gameObject(), {{1.0f, 1.0f}, {-20, -20}, {170, 170}}, palette::kRed, "circle");
  dot.raycastTarget = false;
  // The dot and its count are appended together, so they share an index. BuildBuyPanel builds the
  // soldier drawer first, which makes index 0 soldiers and 1 skills.
  ui.notificationDot.push_back(&dot.gameObject());
  ui.notificationDotCount.push_back(&h.kit.Label(
      "Count", dot.gameObject(), {{0.5f, 0.5f}, {0, 0}, {170, 170}}, "0", static_cast<int>(kSmall)));

  // The soldier drawer covers heights 460 to 980 and the skill drawer 1020 to 1540, while the
  // toggles end at 380. Both drawers can therefore be open at once without overlapping.
  GameObject& drawer = h.kit.Empty(soldiers ? "SoldierDrawer" : "SkillDrawer", panel,
                                   {{0.5f, 0.0f}, {0, soldiers ? 720.0f : 1280.0f}, {3000, 520}});
  const auto& names = soldiers ? h.config.soldierNames : h.config.skillNames;
  const auto& prices = soldiers ? h.config.soldierPrices : h.config.skillPrices;
  std::vector<InGameUI::Incremental>& records = soldiers ? ui.soldierButtons : ui.skillButtons;
  // The names, prices and colours must each have at least five entries. Records are appended in
  // the same order, so a button's index is also the index of its kind.
  for (int i = 0; i < 5; ++i) {
    records.push_back(BuildPurchaseButton(h, drawer, i, names[static_cast<size_t>(i)],
                                          prices[static_cast<size_t>(i)],
                                          soldiers ? kSoldierColours[i] : kSkillColours[i], soldiers ? 0 : 5));
  }
  drawer.SetActive(false);
  GameObject* drawerPtr = &drawer;
  // The listener runs long after this function returns, so it holds the drawer's pointer and the
  // row flag by value.
  toggle.onValueChanged.AddListener([&ui, drawerPtr, soldiers](bool on) {
    // With no audio manager the click is silent, but the drawer still opens or closes.
    if (game::AudioManager* audio = game::AudioManager::Current()) audio->Play("buttonClick");
    drawerPtr->SetActive(on);
    if (soldiers)
      ui.IconChangeSlideSoldierButton();
    else
      ui.IconChangeSlideSkillButton();
  });
  return toggle;
}

// Lays out both drawers, then connects their purchase buttons to InGameUI and the tutorial. The
// drawers have to come first, because the loop and the tutorial lists index the records that
// BuildDrawer appends.
void BuildBuyPanel(Hud& h, game::TutorialBehaviour& tutorial) {
  InGameUI& ui = h.ui;
  GameObject& panel = h.kit.Empty("BuyButtonPanel", h.root, {{0.5f, 0.0f}, {0, 900}, {3000, 1800}});
  ui.buyButtonPanel = &panel;
  ui.soldier_CardsUIToggle = &BuildDrawer(h, panel, true);
  ui.skill_CardsUIToggle = &BuildDrawer(h, panel, false);
  // These are the same lists the price labels were written from, so the price shown at the start
  // agrees with the one InGameUI starts with.
  ui.incrementalPricesSoldier = h.config.soldierPrices;
  ui.incrementalPricesSkill = h.config.skillPrices;
  for (int i = 0; i < 5; ++i) {
    // The index is captured by value so that each button buys its own kind. Only button 0 of each
    // row reports to the tutorial, after the purchase call has returned: 1 for the soldier and 5
    // for the skill.
    ui.soldierButtons[static_cast<size_t>(i)].button->onClick.AddListener([&ui, &tutorial, i] {
      ui.BuyIncremental(i);
      if (i == 0) tutorial.TutorialState(1);
    });
    ui.skillButtons[static_cast<size_t>(i)].button->onClick.AddListener([&ui, &tutorial, i] {
      ui.BuySkill(i);
      if (i == 0) tutorial.TutorialState(5);
    });
  }
  // The two tutorial lists run in parallel, soldiers at 0 and skills at 1: the first holds the
  // toggle that opens a drawer, the second the first purchase button inside it.
  tutorial.TutorialObjectsUI = {&engine::RectTransform::Of(ui.soldier_CardsUIToggle->gameObject()),
                                &engine::RectTransform::Of(ui.skill_CardsUIToggle->gameObject())};
  tutorial.TutorialObjectsOpenUI = {&engine::RectTransform::Of(ui.soldierButtons[0].button->gameObject()),
                                    &engine::RectTransform::Of(ui.skillButtons[0].button->gameObject())};
}

// Adds the target flag, the tutorial's caption, arrow and pan hint, and the tap-to-start panel.
// ui.levelCompletePanel has to be set before this runs, or the menu tutorial gets no target.
void BuildStartAndTutorial(Hud& h, game::TutorialBehaviour& tutorial,
                           game::MenuTutorialOnGameplay& menuTutorial) {
  InGameUI& ui = h.ui;
  // The target indicator: child 1 is the arrow that turns toward the target.
  engine::Image& flag =
      h.kit.Panel("Flag", h.root, {{0.0f, 0.0f}, {0, 0}, {240, 240}}, palette::kBlue, "circle");
  flag.raycastTarget = false;
  // Created before the arrow, which makes it child 0 and the arrow child 1; swapping the two would
  // make the icon turn instead.
  h.kit.Label("Icon", flag.gameObject(), {{0.5f, 0.5f}, {0, 0}, {240, 240}}, "!", static_cast<int>(kNormal));
  h.kit.Panel("Arrow", flag.gameObject(), {{0.5f, 0.5f}, {0, 0}, {360, 360}}, palette::kText, "arrowRing")
      .raycastTarget = false;
  flag.gameObject().SetActive(false);
  ui.flag = &flag.gameObject();
  ui.flagrect = &flag.rectTransform();

  // Below the middle, over open ground at the resting view rather than over a trench line.
  tutorial.tutorialText = &h.kit.Label("TutorialCaption", h.root, {{0.5f, 0.5f}, {0, -400}, {2800, 300}}, "",
                                       static_cast<int>(kNormal), palette::kGold);
  // Drawn by its picture alone (white keeps the picture's own colours); the caption rides behind it.
  engine::Image& arrow = h.kit.Panel("TutorialArrow", h.root, {{0.0f, 0.0f}, {0, 0}, {kArrowSide, kArrowSide}},
                                     palette::kText, game::PointerArrow::SpriteFor({0.0f, -1.0f}));
  arrow.raycastTarget = false;
  // The caption is created above the arrow because its rectangle is stored here.
  arrow.gameObject().AddComponent<game::PointerArrow>().caption = &tutorial.tutorialText->rectTransform();
  arrow.gameObject().SetActive(false);
  tutorial.TutorialArrow = &arrow.gameObject();
  engine::Image& pan =
      h.kit.Panel("PanningTutorial", h.root, {{0.5f, 0.5f}, {0, 0}, {2400, 500}}, palette::kShade);
  pan.raycastTarget = false;  // the pan itself must reach the field
  h.kit.Label("Caption", pan.gameObject(), {{0.5f, 0.5f}, {0, 0}, {2300, 450}}, h.config.Text("panHint"),
              static_cast<int>(kNormal));
  pan.gameObject().SetActive(false);
  tutorial.PanningTutorial = &pan.gameObject();

  engine::Image& start = h.Shade("TapToStartPanel");
  start.color.w = 0.3f;
  ui.tapToStartPanel = &start.gameObject();
  h.kit.Label("Caption", start.gameObject(), {{0.5f, 0.5f}, {0, -600}, {2800, 400}},
              h.config.Text("tapToStart"), static_cast<int>(kLarge));
  // The button is on the panel itself, so a press anywhere on the panel starts the level, not just
  // one on the caption.
  start.gameObject().AddComponent<engine::Button>().onClick.AddListener([&ui] { ui.StartLevel(); });

  menuTutorial.TutorialBehaviour = &tutorial;
  // Either lookup may come back empty, when the panel is not set or has no child named "Menu"; the
  // target is then left as it was. The name must match the one the panel's builder uses.
  if (ui.levelCompletePanel)
    if (engine::Transform* menu = ui.levelCompletePanel->transform().Find("Menu"))
      menuTutorial.TutorialObjectsUI = &engine::RectTransform::Of(menu->gameObject());
}

}  // namespace

// Creates the canvas, its components and the tutorial object, runs the builders and returns the
// InGameUI that now points at their parts. The returned reference belongs to the scene.
InGameUI& BuildBattleHud(engine::Scene& scene, const BattleConfig& config, const std::string& dataDir) {
  scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();

  GameObject& root = scene.CreateGameObject("InGameUI");
  root.setLayer(kUiLayer);
  engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::ScreenSpaceOverlay;
  engine::CanvasScaler& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = Vector2(3000.0f, 1440.0f);
  scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;  // see InGameUI::RescaleCanvas
  // Holds the templates on the HUD root, so they last as long as the InGameUI that points at them.
  SceneAssets& templates = root.AddComponent<SceneAssets>();
  InGameUI& ui = root.AddComponent<InGameUI>();
  ui.canvasScaler = &scaler;
  ui.levelCountOfGame = config.levelCountOfGame;
  ui.level = config.startingLevel;
  ui.levelEndPrizeMoney = config.levelEndPrizeMoney;
  game::MenuTutorialOnGameplay& menuTutorial = root.AddComponent<game::MenuTutorialOnGameplay>();

  // The tutorial has an object of its own outside the canvas, and must exist before BuildBuyPanel,
  // whose listeners refer to it.
  GameObject& tutorialObject = scene.CreateGameObject("Tutorial");
  game::TutorialBehaviour& tutorial = tutorialObject.AddComponent<game::TutorialBehaviour>();

  Hud h{scene, UiKit(scene), config, dataDir, ui, root, templates};
  BuildTopBar(h);
  BuildBuyPanel(h, tutorial);
  BuildResultPanels(h, templates);
  BuildCardInfo(h);
  BuildPausePanel(h);
  BuildStartAndTutorial(h, tutorial, menuTutorial);

  // Comes after the panels so that it covers them when it fills. It starts with zero alpha and
  // zero fill, so it is invisible, and it never takes presses.
  engine::Image& circle = h.Shade("TransitionCircle");
  circle.color = Vector4(0.05f, 0.05f, 0.07f, 0.0f);
  circle.raycastTarget = false;
  circle.type = engine::Image::Type::Filled;
  circle.fillMethod = engine::Image::FillMethod::Radial360;
  circle.setFillAmount(0.0f);
  circle.gameObject().AddComponent<engine::Animator>().setController(h.Controller("transition"));
  circle.gameObject().AddComponent<game::TransitionCircle>();
  // Needs the animator added above; InGameUI keeps this pointer to play the transition.
  ui.transitionCircleAnim = circle.gameObject().GetComponent<engine::Animator>();
  // Built last so the touch marker draws over everything else, the transition circle included.
  BuildHand(root, dataDir);
  return ui;
}

}  // namespace content
