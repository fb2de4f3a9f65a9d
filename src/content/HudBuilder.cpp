#include "content/HudBuilder.h"

#include <string>

#include "content/BattleConfig.h"
#include "content/HandBuilder.h"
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
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/battle/CardController.h"
#include "game/battle/CardSpawner.h"
#include "game/battle/InGameUI.h"
#include "game/battle/MoneyUIMovement.h"
#include "game/battle/TransitionCircle.h"
#include "game/battle/UIAnimTriggers.h"
#include "game/tutorial/MenuTutorialOnGameplay.h"
#include "game/tutorial/TutorialBehaviour.h"

namespace content {

using engine::GameObject;
using engine::Vector2;
using engine::Vector4;
using game::InGameUI;

namespace {

constexpr int kUiLayer = 5;
// Canvas units: the HUD is laid out for a canvas 3000 units wide (the scaler matches the width).
constexpr float kSmall = 110, kNormal = 150, kLarge = 260, kHuge = 420;

const Vector4 kSoldierColours[5] = {{0.25f, 0.50f, 0.85f, 1}, {0.30f, 0.42f, 0.70f, 1}, {0.55f, 0.45f, 0.85f, 1},
                                    {0.20f, 0.62f, 0.75f, 1}, {0.78f, 0.36f, 0.22f, 1}};
const Vector4 kSkillColours[5] = {{0.85f, 0.50f, 0.15f, 1}, {0.70f, 0.30f, 0.20f, 1}, {0.45f, 0.65f, 0.25f, 1},
                                  {0.90f, 0.80f, 0.30f, 1}, {0.40f, 0.55f, 0.80f, 1}};

struct Hud {
  engine::Scene& scene;
  UiKit kit;
  const BattleConfig& config;
  std::string dataDir;
  InGameUI& ui;
  GameObject& root;
  SceneAssets& assets;

  std::shared_ptr<const engine::AnimatorController> Controller(const char* name) const {
    return engine::AnimatorController::Load(dataDir + "/animators/" + name + ".json");
  }
  void AddPopper(GameObject& go) { go.AddComponent<engine::Animator>().setController(Controller("pop")); }
  engine::Image& Shade(const std::string& name) {
    GameObject& go = kit.Fill(name, root);
    engine::Image& img = go.AddComponent<engine::Image>();
    img.color = palette::kShade;
    return img;
  }
};

void BuildTopBar(Hud& h) {
  InGameUI& ui = h.ui;
  engine::Image& bar = h.kit.Panel("TopBar", h.root, {{0.5f, 1.0f}, {0, -220}, {3000, 440}}, palette::kDark, "");
  GameObject& top = bar.gameObject();
  top.setTag("IgnoreUI");

  // The HUD coin icon; the victory payout's flying coins are copies of it.
  engine::Template coinTemplate;
  coinTemplate.name = "Coin";
  const auto pop = h.Controller("pop");
  coinTemplate.build = [pop](GameObject& coin) {
    UiKit::Place(coin, {{0.0f, 0.5f}, {240, 0}, {220, 220}});
    engine::Image& img = coin.AddComponent<engine::Image>();
    img.color = palette::kGold;
    img.sprite = "coin";
    img.raycastTarget = false;
    coin.AddComponent<engine::Animator>().setController(pop);
    coin.AddComponent<game::MoneyUIMovement>().setEnabled(false);
  };
  ui.coinTemplate = &h.assets.Add(std::move(coinTemplate));
  GameObject& coin = h.scene.Instantiate(*ui.coinTemplate, &top.transform());
  ui.moneyTemplate = &coin;
  ui.moneyText = &h.kit.Label("Money", top, {{0.0f, 0.5f}, {720, 0}, {640, 240}}, "0", static_cast<int>(kLarge),
                              palette::kGold);
  ui.moneyText->alignment = engine::TextAnchor::MiddleLeft;

  GameObject& indicator = h.kit.Empty("LevelIndicator", top, {{0.5f, 0.5f}, {0, 0}, {900, 400}});
  ui.levelIndicator = &indicator;
  h.kit.Label("StageCaption", indicator, {{0.5f, 1.0f}, {0, -90}, {900, 150}}, h.config.Text("stage"),
              static_cast<int>(kSmall));
  ui.levelText = &h.kit.Label("Stage", indicator, {{0.5f, 0.0f}, {0, 140}, {900, 260}}, "1", static_cast<int>(kLarge));

  engine::Button& pause = h.kit.TextButton("Pause", top, {{1.0f, 0.5f}, {-240, 0}, {280, 280}}, "II",
                                           static_cast<int>(kLarge), palette::kGrey);
  ui.pauseButton = &pause.gameObject();
  pause.onClick.AddListener([&ui] { ui.PauseGame(); });

  engine::Slider& progress = h.kit.Bar("Progress", h.root, {{0.5f, 1.0f}, {0, -500}, {1600, 60}}, palette::kDark,
                                       palette::kGreen, false);
  ui.progressSlider = &progress.gameObject();

  engine::Image& level = h.kit.Panel("LevelPanel", h.root, {{0.0f, 1.0f}, {560, -660}, {1000, 220}}, palette::kDark);
  ui.levelPanel = &level.gameObject();
  level.gameObject().setTag("IgnoreUI");
  engine::Image& badge = h.kit.Panel("Badge", level.gameObject(), {{0.0f, 0.5f}, {110, 0}, {200, 200}}, palette::kBlue,
                                     "circle");
  ui.playerLevelText = &h.kit.Label("Level", badge.gameObject(), {{0.5f, 0.5f}, {0, 0}, {200, 200}}, "1",
                                    static_cast<int>(kNormal));
  ui.levelSlider = &h.kit.Bar("Experience", level.gameObject(), {{0.0f, 0.5f}, {560, -30}, {640, 60}}, palette::kShade,
                              palette::kBlue, false);
  ui.playerExpText = &h.kit.Label("Percent", level.gameObject(), {{0.0f, 0.5f}, {560, 55}, {640, 110}}, "%0",
                                  static_cast<int>(kSmall));
}

// One purchase button: kind name, level, price with a coin, and the two covers.
InGameUI::Incremental BuildPurchaseButton(Hud& h, GameObject& drawer, int i, const std::string& name, int price,
                                          Vector4 colour) {
  InGameUI::Incremental rec;
  engine::Button& b = h.kit.TextButton(name, drawer, {{0.5f, 0.5f}, {-1160.0f + 580.0f * static_cast<float>(i), 0}, {540, 500}},
                                       "", 0, colour);
  h.AddPopper(b.gameObject());
  rec.button = &b;
  GameObject& go = b.gameObject();
  go.setTag("IgnoreUI");  // a press on a purchase button is not a press on the field
  h.kit.Label("Name", go, {{0.5f, 1.0f}, {0, -80}, {520, 130}}, name, static_cast<int>(kSmall * 0.72f));
  rec.levelText = &h.kit.Label("LevelText", go, {{0.5f, 0.5f}, {0, 10}, {520, 110}}, "Level 1", static_cast<int>(kSmall * 0.8f));
  GameObject& priceHolder = h.kit.Empty("Price", go, {{0.5f, 0.0f}, {0, 100}, {520, 150}});
  h.kit.Panel("Coin", priceHolder, {{0.5f, 0.5f}, {-130, 0}, {110, 110}}, palette::kGold, "coin").raycastTarget = false;
  rec.priceText = &h.kit.Label("PriceText", priceHolder, {{0.5f, 0.5f}, {60, 0}, {260, 150}}, std::to_string(price),
                               static_cast<int>(kNormal), palette::kGold);
  engine::Image& disabled = h.kit.Panel("DisabledCover", go, {{0.5f, 0.5f}, {0, 0}, {540, 500}}, palette::kShade);
  disabled.raycastTarget = false;
  rec.disabledCover = &disabled.gameObject();
  engine::Image& locked = h.kit.Panel("LockedCover", go, {{0.5f, 0.5f}, {0, 0}, {540, 500}}, Vector4(0.2f, 0.2f, 0.22f, 0.92f));
  locked.raycastTarget = false;
  h.kit.Label("Locked", locked.gameObject(), {{0.5f, 0.5f}, {0, 0}, {520, 150}}, h.config.Text("locked"),
              static_cast<int>(kSmall));
  locked.gameObject().SetActive(false);
  rec.LockedCover = &locked.gameObject();
  return rec;
}

// A drawer toggle with its up/down icons and affordable-count dot, and the drawer it opens.
engine::Toggle& BuildDrawer(Hud& h, GameObject& panel, bool soldiers) {
  InGameUI& ui = h.ui;
  const float side = soldiers ? 0.0f : 1.0f;
  const Vector4 colour = soldiers ? palette::kBlue : palette::kOrange;
  engine::Image& back = h.kit.Panel(soldiers ? "SoldierToggle" : "SkillToggle", panel,
                                    {{side, 0.0f}, {soldiers ? 720.0f : -720.0f, 220}, {1240, 320}}, colour);
  engine::Toggle& toggle = back.gameObject().AddComponent<engine::Toggle>();
  back.gameObject().setTag("IgnoreUI");
  toggle.SetIsOnWithoutNotify(false);
  h.kit.Label("Label", back.gameObject(), {{0.5f, 0.5f}, {-60, 0}, {900, 300}},
              h.config.Text(soldiers ? "soldiers" : "skills"), static_cast<int>(kNormal));
  std::vector<GameObject*>& icons = soldiers ? ui.SlideIconsSoldier : ui.SlideIconsSkill;
  engine::Text& up = h.kit.Label("Open", back.gameObject(), {{1.0f, 0.5f}, {-130, 0}, {180, 200}}, "+",
                                 static_cast<int>(kNormal));
  engine::Text& down = h.kit.Label("Close", back.gameObject(), {{1.0f, 0.5f}, {-130, 0}, {180, 200}}, "-",
                                   static_cast<int>(kNormal));
  down.gameObject().SetActive(false);
  icons = {&up.gameObject(), &down.gameObject()};

  engine::Image& dot = h.kit.Panel("Dot", back.gameObject(), {{1.0f, 1.0f}, {-20, -20}, {170, 170}}, palette::kRed, "circle");
  dot.raycastTarget = false;
  ui.notificationDot.push_back(&dot.gameObject());
  ui.notificationDotCount.push_back(
      &h.kit.Label("Count", dot.gameObject(), {{0.5f, 0.5f}, {0, 0}, {170, 170}}, "0", static_cast<int>(kSmall)));

  GameObject& drawer = h.kit.Empty(soldiers ? "SoldierDrawer" : "SkillDrawer", panel,
                                   {{0.5f, 0.0f}, {0, soldiers ? 720.0f : 1280.0f}, {3000, 520}});
  const auto& names = soldiers ? h.config.soldierNames : h.config.skillNames;
  const auto& prices = soldiers ? h.config.soldierPrices : h.config.skillPrices;
  std::vector<InGameUI::Incremental>& records = soldiers ? ui.soldierButtons : ui.skillButtons;
  for (int i = 0; i < 5; ++i) {
    records.push_back(BuildPurchaseButton(h, drawer, i, names[static_cast<size_t>(i)], prices[static_cast<size_t>(i)],
                                          soldiers ? kSoldierColours[i] : kSkillColours[i]));
  }
  drawer.SetActive(false);
  GameObject* drawerPtr = &drawer;
  toggle.onValueChanged.AddListener([&ui, drawerPtr, soldiers](bool on) {
    drawerPtr->SetActive(on);
    if (soldiers)
      ui.IconChangeSlideSoldierButton();
    else
      ui.IconChangeSlideSkillButton();
  });
  return toggle;
}

void BuildBuyPanel(Hud& h, game::TutorialBehaviour& tutorial) {
  InGameUI& ui = h.ui;
  GameObject& panel = h.kit.Empty("BuyButtonPanel", h.root, {{0.5f, 0.0f}, {0, 900}, {3000, 1800}});
  ui.buyButtonPanel = &panel;
  ui.soldier_CardsUIToggle = &BuildDrawer(h, panel, true);
  ui.skill_CardsUIToggle = &BuildDrawer(h, panel, false);
  ui.incrementalPricesSoldier = h.config.soldierPrices;
  ui.incrementalPricesSkill = h.config.skillPrices;
  for (int i = 0; i < 5; ++i) {
    ui.soldierButtons[static_cast<size_t>(i)].button->onClick.AddListener([&ui, &tutorial, i] {
      ui.BuyIncremental(i);
      if (i == 0) tutorial.TutorialState(1);
    });
    ui.skillButtons[static_cast<size_t>(i)].button->onClick.AddListener([&ui, &tutorial, i] {
      ui.BuySkill(i);
      if (i == 0) tutorial.TutorialState(5);
    });
  }
  tutorial.TutorialObjectsUI = {&engine::RectTransform::Of(ui.soldier_CardsUIToggle->gameObject()),
                                &engine::RectTransform::Of(ui.skill_CardsUIToggle->gameObject())};
}

void BuildPausePanel(Hud& h) {
  InGameUI& ui = h.ui;
  engine::Image& shade = h.Shade("PausePanel");
  ui.pausePanel = &shade.gameObject();
  shade.gameObject().setTag("IgnoreUI");  // everything on it is kept off the field
  GameObject& box = h.kit.Panel("Box", shade.gameObject(), {{0.5f, 0.5f}, {0, 0}, {2300, 2700}}, palette::kDark).gameObject();
  h.kit.Label("Title", box, {{0.5f, 1.0f}, {0, -250}, {2000, 300}}, h.config.Text("paused"), static_cast<int>(kHuge * 0.8f));

  // The hidden speed-up: an unmarked corner of the box.
  engine::Button& speed = h.kit.TextButton("Speed", box, {{1.0f, 1.0f}, {-170, -170}, {300, 300}}, "", 0, Vector4(0.0f));
  speed.onClick.AddListener([&ui] { ui.IncreaseTimeScale(); });

  h.kit.Label("Settings", box, {{0.5f, 1.0f}, {0, -560}, {2000, 200}}, h.config.Text("settings"), static_cast<int>(kNormal));
  h.kit.Label("VolumeLabel", box, {{0.0f, 1.0f}, {500, -820}, {800, 200}}, h.config.Text("volume"), static_cast<int>(kSmall));
  ui.volumeSlider = &h.kit.Bar("Volume", box, {{0.0f, 1.0f}, {1380, -820}, {900, 80}}, palette::kShade, palette::kGreen, true);
  ui.soundIcon = &h.kit.Panel("SoundIcon", box, {{1.0f, 1.0f}, {-240, -820}, {200, 200}}, palette::kText, ui.soundOnSprite);
  ui.soundIcon->raycastTarget = false;

  h.kit.Label("VibrationLabel", box, {{0.0f, 1.0f}, {500, -1100}, {800, 200}}, h.config.Text("vibration"),
              static_cast<int>(kSmall));
  engine::Button& haptic = h.kit.Switch("Vibration", box, {{0.0f, 1.0f}, {1380, -1100}, {300, 140}}, palette::kGreen);
  ui.hapticFillImage = haptic.gameObject().GetComponent<engine::Image>();
  ui.hapticHandleImage = haptic.transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
  haptic.onClick.AddListener([&ui] { ui.ToggleHaptic(); });

  h.kit.Label("NotificationLabel", box, {{0.0f, 1.0f}, {500, -1380}, {800, 200}}, h.config.Text("notifications"),
              static_cast<int>(kSmall));
  engine::Button& note = h.kit.Switch("Notifications", box, {{0.0f, 1.0f}, {1380, -1380}, {300, 140}}, palette::kGreen);
  ui.notificationFillImage = note.gameObject().GetComponent<engine::Image>();
  ui.notificationHandleImage = note.transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
  note.onClick.AddListener([&ui] { ui.ToggleNotification(); });

  h.kit.TextButton("Resume", box, {{0.5f, 0.0f}, {0, 900}, {1400, 320}}, h.config.Text("resume"), static_cast<int>(kNormal),
                   palette::kGreen)
      .onClick.AddListener([&ui] { ui.ResumeGame(); });
  h.kit.TextButton("Retry", box, {{0.5f, 0.0f}, {-380, 420}, {680, 300}}, h.config.Text("retry"), static_cast<int>(kNormal),
                   palette::kOrange)
      .onClick.AddListener([&ui] { ui.RestartLevel(); });
  h.kit.TextButton("Menu", box, {{0.5f, 0.0f}, {380, 420}, {680, 300}}, h.config.Text("menu"), static_cast<int>(kNormal),
                   palette::kGrey)
      .onClick.AddListener([&ui] { ui.BackToMainMenu(); });
  shade.gameObject().SetActive(false);
}

// Three faces of which the result screen shows one.
GameObject& FacesHolder(Hud& h, GameObject& panel, const char* name, const char* sprite, Vector4 colour,
                        const char* const (&looks)[3]) {
  GameObject& holder = h.kit.Empty(name, panel, {{0.5f, 0.5f}, {0, 900}, {700, 700}});
  for (int i = 1; i <= 3; ++i) {
    engine::Image& face = h.kit.Panel(std::string(sprite) + std::to_string(i), holder, {{0.5f, 0.5f}, {0, 0}, {700, 700}},
                                      colour, std::string(sprite) + std::to_string(i));
    face.raycastTarget = false;
    h.kit.Label("Look", face.gameObject(), {{0.5f, 0.5f}, {0, 0}, {700, 700}}, looks[i - 1], 300,
                Vector4(0.2f, 0.15f, 0.1f, 1.0f));
    face.gameObject().SetActive(false);
  }
  return holder;
}

// Confetti: small bright pieces scattered over the screen by a fixed pattern.
void BuildConfetti(Hud& h) {
  GameObject& rain = h.kit.Fill("ConfettiRain", h.root);
  const Vector4 colours[] = {palette::kGold, palette::kRed, palette::kGreen, palette::kBlue, palette::kOrange};
  uint32_t state = 2463534242u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state % 10000u) / 10000.0f;
  };
  for (int i = 0; i < 60; ++i) {
    const Vector2 at(next(), next());
    engine::Image& piece = h.kit.Panel("Piece", rain, {at, {0, 0}, {60.0f + 50.0f * next(), 90.0f + 60.0f * next()}},
                                       colours[i % 5], "rounded");
    piece.raycastTarget = false;
  }
  rain.SetActive(false);
  h.ui.confettiRain = &rain;
}

// A chest tile: child 0 the name, child 1's child 1 a picture per kind, child 2's child 1 the count.
engine::Template CardTileTemplate(const BattleConfig& config, bool soldier) {
  engine::Template t;
  t.name = soldier ? "SoldierCard" : "SkillCard";
  t.build = [soldier, &config](GameObject& tile) {
    engine::Scene& scene = tile.scene();
    UiKit kit(scene);
    UiKit::Place(tile, {{0.5f, 0.5f}, {0, 0}, {620, 820}});
    tile.AddComponent<engine::Image>().color = soldier ? palette::kBlue : palette::kOrange;
    tile.GetComponent<engine::Image>()->sprite = "rounded";
    kit.Label("Name", tile, {{0.5f, 1.0f}, {0, -90}, {600, 160}}, "", static_cast<int>(kSmall));
    GameObject& frame = kit.Empty("Frame", tile, {{0.5f, 0.5f}, {0, 20}, {500, 420}});
    kit.Panel("Back", frame, {{0.5f, 0.5f}, {0, 0}, {500, 420}}, palette::kShade).raycastTarget = false;
    GameObject& pictures = kit.Empty("Pictures", frame, {{0.5f, 0.5f}, {0, 0}, {420, 380}});
    const Vector4* colours = soldier ? kSoldierColours : kSkillColours;
    for (int i = 0; i < 5; ++i) {
      engine::Image& pic = kit.Panel("Kind" + std::to_string(i), pictures, {{0.5f, 0.5f}, {0, 0}, {380, 380}}, colours[i],
                                     std::string(soldier ? "soldier" : "skill") + std::to_string(i));
      pic.raycastTarget = false;
      pic.gameObject().SetActive(false);
    }
    GameObject& countBox = kit.Empty("CountBox", tile, {{0.5f, 0.0f}, {0, 110}, {600, 180}});
    kit.Panel("Back", countBox, {{0.5f, 0.5f}, {0, 0}, {300, 160}}, palette::kDark).raycastTarget = false;
    kit.Label("Count", countBox, {{0.5f, 0.5f}, {0, 0}, {300, 160}}, "x1", static_cast<int>(kNormal));
    (void)config;
  };
  return t;
}

// A level-up pick tile: name, picture of its card (one of eleven), the two lines of text.
engine::Template PickTileTemplate(const std::string& dataDir) {
  engine::Template t;
  t.name = "PickCard";
  t.build = [dataDir](GameObject& tile) {
    UiKit kit(tile.scene());
    UiKit::Place(tile, {{0.5f, 0.5f}, {0, 0}, {700, 1000}});
    engine::Image& back = tile.AddComponent<engine::Image>();
    back.color = Vector4(0.93f, 0.90f, 0.82f, 1.0f);
    back.sprite = "rounded";
    tile.AddComponent<engine::Button>();
    tile.AddComponent<engine::Animator>().setController(
        engine::AnimatorController::Load(dataDir + "/animators/pop.json"));
    game::CardController& card = tile.AddComponent<game::CardController>();
    const Vector4 ink(0.15f, 0.15f, 0.18f, 1.0f);
    card.title = &kit.Label("Title", tile, {{0.5f, 1.0f}, {0, -100}, {660, 150}}, "", static_cast<int>(kSmall), ink);
    GameObject& icons = kit.Empty("Icons", tile, {{0.5f, 0.5f}, {0, 120}, {380, 380}});
    for (int i = 0; i <= game::CardSpawner::kMoneyCard; ++i) {
      const Vector4 colour = i < 5 ? kSoldierColours[i] : (i < 10 ? kSkillColours[i - 5] : palette::kGold);
      const std::string sprite = i < 5 ? "soldier" + std::to_string(i) : (i < 10 ? "skill" + std::to_string(i - 5) : "coin");
      engine::Image& icon = kit.Panel("Icon" + std::to_string(i), icons, {{0.5f, 0.5f}, {0, 0}, {380, 380}}, colour, sprite);
      icon.raycastTarget = false;
      icon.gameObject().SetActive(false);
      card.Icons.push_back(&icon.gameObject());
    }
    card.shortExplanation =
        &kit.Label("Short", tile, {{0.5f, 0.0f}, {0, 300}, {660, 130}}, "", static_cast<int>(kSmall * 0.8f), ink);
    card.explanation =
        &kit.Label("Explanation", tile, {{0.5f, 0.0f}, {0, 140}, {660, 160}}, "", static_cast<int>(kSmall * 0.55f), ink);
    game::CardController* c = &card;
    tile.GetComponent<engine::Button>()->onClick.AddListener([c] { c->ClickEvent(); });
  };
  return t;
}

void BuildLevelUpPanel(Hud& h, SceneAssets& templates) {
  InGameUI& ui = h.ui;
  GameObject& up = h.kit.Panel("LevelUpPanel", h.root, {{0.5f, 0.5f}, {0, 300}, {2600, 1900}}, palette::kDark).gameObject();
  ui.levelupPanel = &up;
  up.setTag("IgnoreUI");
  h.kit.Label("Title", up, {{0.5f, 1.0f}, {0, -200}, {2400, 300}}, h.config.Text("levelUp"), static_cast<int>(kHuge * 0.7f),
              palette::kGold);
  GameObject& cards = h.kit.Empty("Cards", up, {{0.5f, 0.5f}, {0, -120}, {2400, 1100}});  // the panel's second child
  cards.AddComponent<engine::HorizontalLayoutGroup>().spacing = 60.0f;
  h.kit.Label("Caption", up, {{0.5f, 1.0f}, {0, -420}, {2400, 160}}, h.config.Text("chooseCard"), static_cast<int>(kSmall));
  game::CardSpawner& spawner = up.AddComponent<game::CardSpawner>();
  spawner.cardParent = &cards.transform();
  spawner.cardTemplate = &templates.Add(PickTileTemplate(h.dataDir));
  auto toCard = [](const ArmyCard& c) { return game::CardSpawner::Card{c.name, c.explanation, c.shortExplanation}; };
  for (const ArmyCard& c : h.config.cards.soldiers) spawner.soldier_Cards.push_back(toCard(c));
  for (const ArmyCard& c : h.config.cards.skills) spawner.skill_Cards.push_back(toCard(c));
  spawner.money_Card = toCard(h.config.cards.money);
  ui.cardSpawner = &spawner;
  up.SetActive(false);
}

void BuildResultPanels(Hud& h, SceneAssets& templates) {
  InGameUI& ui = h.ui;

  engine::Image& win = h.Shade("LevelCompletePanel");
  GameObject& w = win.gameObject();
  ui.levelCompletePanel = &w;
  w.setTag("IgnoreUI");
  w.AddComponent<engine::Animator>().setController(h.Controller("chest"));
  w.AddComponent<game::UIAnimTriggers>();
  h.kit.Label("Title", w, {{0.5f, 0.5f}, {0, 1700}, {2800, 500}}, h.config.Text("victory"), static_cast<int>(kHuge),
              palette::kGold);
  static const char* const kHappy[3] = {":)", ":D", ";)"};
  static const char* const kSad[3] = {":(", ":'(", ":/"};
  ui.happyEmojisHolder = &FacesHolder(h, w, "HappyFaces", "happy", palette::kGold, kHappy);
  GameObject& prize = h.kit.Empty("Prize", w, {{0.5f, 0.5f}, {0, 250}, {1400, 300}});
  h.kit.Panel("Coin", prize, {{0.5f, 0.5f}, {-420, 0}, {240, 240}}, palette::kGold, "coin").raycastTarget = false;
  ui.prizeMoneyText = &h.kit.Label("PrizeMoney", prize, {{0.5f, 0.5f}, {120, 0}, {800, 300}},
                                   "+" + std::to_string(h.config.levelEndPrizeMoney), static_cast<int>(kLarge), palette::kGold);
  ui.levelEndCardsParent = &h.kit.Empty("Cards", w, {{0.5f, 0.5f}, {0, -450}, {2000, 820}});
  ui.levelEndCardsParent->AddComponent<engine::HorizontalLayoutGroup>().spacing = 50.0f;
  ui.cardPanelAnim = &ui.levelEndCardsParent->AddComponent<engine::Animator>();
  ui.cardPanelAnim->setController(h.Controller("cards"));
  ui.soldierCardTemplate = &templates.Add(CardTileTemplate(h.config, true));
  ui.skillCardTemplate = &templates.Add(CardTileTemplate(h.config, false));
  ui.soldierCardNames = h.config.soldierNames;
  ui.skillCardNames = h.config.skillNames;
  ui.completedPercentageText = &h.kit.Label("Completed", w, {{0.5f, 0.5f}, {0, -1000}, {1200, 200}}, "%100",
                                            static_cast<int>(kSmall));
  engine::Button& next = h.kit.TextButton("NextLevel", w, {{0.5f, 0.0f}, {0, 900}, {1500, 340}}, h.config.Text("nextLevel"),
                                          static_cast<int>(kNormal), palette::kGreen);
  next.onClick.AddListener([&ui] { ui.LoadNextLevel(); });
  engine::Button& menu = h.kit.TextButton("Menu", w, {{0.5f, 0.0f}, {0, 450}, {1100, 300}}, h.config.Text("menu"),
                                          static_cast<int>(kNormal), palette::kGrey);
  menu.onClick.AddListener([&ui] { ui.BackToMainMenu(); });
  w.SetActive(false);
  BuildConfetti(h);

  engine::Image& lose = h.Shade("LevelFailPanel");
  GameObject& l = lose.gameObject();
  ui.levelFailPanel = &l;
  l.setTag("IgnoreUI");
  h.kit.Label("Title", l, {{0.5f, 0.5f}, {0, 1700}, {2800, 500}}, h.config.Text("defeat"), static_cast<int>(kHuge),
              palette::kRed);
  ui.sadEmojisHolder = &FacesHolder(h, l, "SadFaces", "sad", palette::kOrange, kSad);
  h.kit.TextButton("Retry", l, {{0.5f, 0.0f}, {0, 900}, {1500, 340}}, h.config.Text("retry"), static_cast<int>(kNormal),
                   palette::kOrange)
      .onClick.AddListener([&ui] { ui.RestartLevel(); });
  h.kit.TextButton("Menu", l, {{0.5f, 0.0f}, {0, 450}, {1100, 300}}, h.config.Text("menu"), static_cast<int>(kNormal),
                   palette::kGrey)
      .onClick.AddListener([&ui] { ui.BackToMainMenu(); });
  l.SetActive(false);

  BuildLevelUpPanel(h, templates);
}

void BuildStartAndTutorial(Hud& h, game::TutorialBehaviour& tutorial, game::MenuTutorialOnGameplay& menuTutorial) {
  InGameUI& ui = h.ui;
  // The target indicator: child 1 is the arrow that turns toward the target.
  engine::Image& flag = h.kit.Panel("Flag", h.root, {{0.0f, 0.0f}, {0, 0}, {240, 240}}, palette::kBlue, "circle");
  flag.raycastTarget = false;
  h.kit.Label("Icon", flag.gameObject(), {{0.5f, 0.5f}, {0, 0}, {240, 240}}, "!", static_cast<int>(kNormal));
  h.kit.Panel("Arrow", flag.gameObject(), {{0.5f, 0.5f}, {0, 0}, {360, 360}}, palette::kText, "arrowRing").raycastTarget = false;
  flag.gameObject().SetActive(false);
  ui.flag = &flag.gameObject();
  ui.flagrect = &flag.rectTransform();

  tutorial.tutorialText = &h.kit.Label("TutorialCaption", h.root, {{0.5f, 0.5f}, {0, 900}, {2800, 300}}, "",
                                       static_cast<int>(kNormal), palette::kGold);
  engine::Image& arrow = h.kit.Panel("TutorialArrow", h.root, {{0.0f, 0.0f}, {0, 0}, {260, 260}}, palette::kGold, "pointer");
  arrow.raycastTarget = false;
  arrow.gameObject().SetActive(false);
  tutorial.TutorialArrow = &arrow.gameObject();
  engine::Image& pan = h.kit.Panel("PanningTutorial", h.root, {{0.5f, 0.5f}, {0, 0}, {2400, 500}}, palette::kShade);
  pan.raycastTarget = false;  // the pan itself must reach the field
  h.kit.Label("Caption", pan.gameObject(), {{0.5f, 0.5f}, {0, 0}, {2300, 450}}, h.config.Text("panHint"),
              static_cast<int>(kNormal));
  pan.gameObject().SetActive(false);
  tutorial.PanningTutorial = &pan.gameObject();

  engine::Image& start = h.Shade("TapToStartPanel");
  start.color.w = 0.3f;
  ui.tapToStartPanel = &start.gameObject();
  h.kit.Label("Caption", start.gameObject(), {{0.5f, 0.5f}, {0, -600}, {2800, 400}}, h.config.Text("tapToStart"),
              static_cast<int>(kLarge));
  start.gameObject().AddComponent<engine::Button>().onClick.AddListener([&ui] { ui.StartLevel(); });

  menuTutorial.TutorialBehaviour = &tutorial;
  if (ui.levelCompletePanel)
    if (engine::Transform* menu = ui.levelCompletePanel->transform().Find("Menu"))
      menuTutorial.TutorialObjectsUI = &engine::RectTransform::Of(menu->gameObject());
}

}  // namespace

InGameUI& BuildBattleHud(engine::Scene& scene, const BattleConfig& config, const std::string& dataDir) {
  scene.CreateGameObject("EventSystem").AddComponent<engine::EventSystem>();

  GameObject& root = scene.CreateGameObject("InGameUI");
  root.setLayer(kUiLayer);
  engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::ScreenSpaceOverlay;
  engine::CanvasScaler& scaler = root.AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = Vector2(3000.0f, 1440.0f);
  scaler.matchWidthOrHeight = 0.0f;
  SceneAssets& templates = root.AddComponent<SceneAssets>();
  InGameUI& ui = root.AddComponent<InGameUI>();
  ui.canvasScaler = &scaler;
  ui.levelCountOfGame = config.levelCountOfGame;
  ui.level = config.startingLevel;
  ui.levelEndPrizeMoney = config.levelEndPrizeMoney;
  game::MenuTutorialOnGameplay& menuTutorial = root.AddComponent<game::MenuTutorialOnGameplay>();

  GameObject& tutorialObject = scene.CreateGameObject("Tutorial");
  game::TutorialBehaviour& tutorial = tutorialObject.AddComponent<game::TutorialBehaviour>();

  Hud h{scene, UiKit(scene), config, dataDir, ui, root, templates};
  BuildTopBar(h);
  BuildBuyPanel(h, tutorial);
  BuildResultPanels(h, templates);
  BuildPausePanel(h);
  BuildStartAndTutorial(h, tutorial, menuTutorial);

  engine::Image& circle = h.Shade("TransitionCircle");
  circle.color = Vector4(0.05f, 0.05f, 0.07f, 0.0f);
  circle.raycastTarget = false;
  circle.type = engine::Image::Type::Filled;
  circle.fillMethod = engine::Image::FillMethod::Radial360;
  circle.setFillAmount(0.0f);
  circle.gameObject().AddComponent<engine::Animator>().setController(h.Controller("transition"));
  circle.gameObject().AddComponent<game::TransitionCircle>();
  ui.transitionCircleAnim = circle.gameObject().GetComponent<engine::Animator>();
  BuildHand(root, dataDir);
  return ui;
}

}  // namespace content
