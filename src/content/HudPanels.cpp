// The battle HUD's overlays: pause and settings, the victory and defeat screens with their
// faces, confetti and chest tiles, and the level-up pick.
#include <string>

#include "content/HudParts.h"
#include "engine/ui/Button.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/CardController.h"
#include "game/battle/CardSpawner.h"
#include "game/battle/UIAnimTriggers.h"

namespace content::hud {

// Lays a shade over the HUD root, puts one box on it and hangs the controls on that box. Widgets
// whose look changes later (slider, sound icon, switch fills and handles) are handed to InGameUI
// as pointers; the buttons just forward clicks to its methods. Those pointers and listeners mean
// the InGameUI and this panel must live equally long.
void BuildPausePanel(Hud& h) {
  InGameUI& ui = h.ui;
  engine::Image& shade = h.Shade("PausePanel");
  ui.pausePanel = &shade.gameObject();
  shade.gameObject().setTag("IgnoreUI");  // everything on it is kept off the field
  // The triple is anchor point, offset from it and size, in canvas units. At 2300 wide on the
  // 3000-unit canvas the box leaves 700 units of shade at the sides. Controls below anchor to the
  // box's edges, so changing its size moves them along with those edges.
  GameObject& box =
      h.kit.Panel("Box", shade.gameObject(), {{0.5f, 0.5f}, {0, 0}, {2300, 2700}}, palette::kDark)
          .gameObject();
  h.kit.Label("Title", box, {{0.5f, 1.0f}, {0, -250}, {2000, 300}}, h.config.Text("paused"),
              static_cast<int>(kHuge * 0.8f));

  // The hidden speed-up: an unmarked corner of the box.
  engine::Button& speed =
      h.kit.TextButton("Speed", box, {{1.0f, 1.0f}, {-170, -170}, {300, 300}}, "", 0, Vector4(0.0f));
  // The listener runs long after this function returns. Capturing the reference `ui` binds to the
  // InGameUI object itself, not to the local name, so it stays valid as long as that object does.
  // Capturing `h` would tie the click to the lifetime of the Hud instead.
  speed.onClick.AddListener([&ui] { ui.IncreaseTimeScale(); });

  h.kit.Label("Settings", box, {{0.5f, 1.0f}, {0, -560}, {2000, 200}}, h.config.Text("settings"),
              static_cast<int>(kNormal));
  h.kit.Label("VolumeLabel", box, {{0.0f, 1.0f}, {500, -820}, {800, 200}}, h.config.Text("volume"),
              static_cast<int>(kSmall));
  // No listener is attached here: InGameUI receives the slider through this pointer and the panel
  // does nothing more with it.
  ui.volumeSlider = &h.kit.Bar("Volume", box, {{0.0f, 1.0f}, {1380, -820}, {900, 80}}, palette::kShade,
                               palette::kGreen, true);
  ui.soundIcon = &h.kit.Panel("SoundIcon", box, {{1.0f, 1.0f}, {-240, -820}, {200, 200}}, palette::kText,
                              ui.soundOnSprite);
  // The icon is a picture, not a control, so it must not catch pointer hits.
  ui.soundIcon->raycastTarget = false;

  h.kit.Label("VibrationLabel", box, {{0.0f, 1.0f}, {500, -1100}, {800, 200}}, h.config.Text("vibration"),
              static_cast<int>(kSmall));
  engine::Button& haptic =
      h.kit.Switch("Vibration", box, {{0.0f, 1.0f}, {1380, -1100}, {300, 140}}, palette::kGreen);
  // The switch carries its fill image on the button's own object and its handle on the first
  // child. Both lookups rely on that layout, so a child put in front of the handle would make the
  // second one pick the wrong object. The notification switch below is read the same way.
  ui.hapticFillImage = haptic.gameObject().GetComponent<engine::Image>();
  ui.hapticHandleImage = haptic.transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
  haptic.onClick.AddListener([&ui] { ui.ToggleHaptic(); });

  h.kit.Label("NotificationLabel", box, {{0.0f, 1.0f}, {500, -1380}, {800, 200}},
              h.config.Text("notifications"), static_cast<int>(kSmall));
  engine::Button& note =
      h.kit.Switch("Notifications", box, {{0.0f, 1.0f}, {1380, -1380}, {300, 140}}, palette::kGreen);
  ui.notificationFillImage = note.gameObject().GetComponent<engine::Image>();
  ui.notificationHandleImage = note.transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
  note.onClick.AddListener([&ui] { ui.ToggleNotification(); });

  h.kit
      .TextButton("Resume", box, {{0.5f, 0.0f}, {0, 900}, {1400, 320}}, h.config.Text("resume"),
                  static_cast<int>(kNormal), palette::kGreen)
      .onClick.AddListener([&ui] { ui.ResumeGame(); });
  // Retry and Menu share a row: offsets of -380 and 380 put them 760 apart, and at 680 wide they
  // leave a gap of 80. Widening either past 760 makes them overlap.
  h.kit
      .TextButton("Retry", box, {{0.5f, 0.0f}, {-380, 420}, {680, 300}}, h.config.Text("retry"),
                  static_cast<int>(kNormal), palette::kOrange)
      .onClick.AddListener([&ui] { ui.RestartLevel(); });
  h.kit
      .TextButton("Menu", box, {{0.5f, 0.0f}, {380, 420}, {680, 300}}, h.config.Text("menu"),
                  static_cast<int>(kNormal), palette::kGrey)
      .onClick.AddListener([&ui] { ui.BackToMainMenu(); });
  // Hidden last, once the whole tree and the pointers into it are in place; InGameUI reaches the
  // panel through `pausePanel`.
  shade.gameObject().SetActive(false);
}

namespace {

// Three faces of which the result screen shows one.
GameObject& FacesHolder(Hud& h, GameObject& panel, const char* name, const char* sprite, Vector4 colour,
                        const char* const (&looks)[3]) {
  // The faces are stacked on the same spot and all start inactive, so whoever shows one must leave
  // the other two off. The holder's children are nothing but the faces, so child index 0 to 2
  // selects a face directly.
  GameObject& holder = h.kit.Empty(name, panel, {{0.5f, 0.5f}, {0, 900}, {700, 700}});
  // Sprite names count from 1 while `looks` counts from 0: for "happy", i = 2 gives the sprite
  // "happy2" with the look ":D" from looks[1].
  for (int i = 1; i <= 3; ++i) {
    engine::Image& face =
        h.kit.Panel(std::string(sprite) + std::to_string(i), holder, {{0.5f, 0.5f}, {0, 0}, {700, 700}},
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
  // The rain hangs on the HUD root, not on the victory panel, so hiding that panel does not hide
  // it; it has its own switch through `confettiRain`.
  GameObject& rain = h.kit.Fill("ConfettiRain", h.root);
  const Vector4 colours[] = {palette::kGold, palette::kRed, palette::kGreen, palette::kBlue,
                             palette::kOrange};
  // An xorshift generator. The seed must not be zero, since zero shifts and xors to zero forever
  // and all the pieces would land in one corner. The constant seed also repeats the same scatter
  // on each run.
  uint32_t state = 2463534242u;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Yields steps of 0.0001 from 0 up to 0.9999, never 1.
    return static_cast<float>(state % 10000u) / 10000.0f;
  };
  for (int i = 0; i < 60; ++i) {
    // The random pair is used as the anchor, a fraction of the parent's size, with no offset. The
    // pieces therefore spread over the full screen whatever its proportions.
    const Vector2 at(next(), next());
    // Sizes run from 60 to just under 110 wide and from 90 to just under 150 high; a draw of 0.5
    // for both gives 85 by 120. Colours go round in turn, so the 60 pieces split into 12 of each
    // of the five.
    engine::Image& piece =
        h.kit.Panel("Piece", rain, {at, {0, 0}, {60.0f + 50.0f * next(), 90.0f + 60.0f * next()}},
                    colours[i % 5], "rounded");
    piece.raycastTarget = false;
  }
  rain.SetActive(false);
  h.ui.confettiRain = &rain;
}

// A chest tile: child 0 the name, child 1's child 1 a picture per kind, child 2's child 1 the count.
engine::Template CardTileTemplate(const BattleConfig& config, bool soldier) {
  // Nothing is built yet: the callback makes the children when it is run on a tile. That is why
  // `soldier` is captured by value, as the parameter is gone by then, while `config` is held by
  // reference and has to outlive the template.
  engine::Template t;
  t.name = soldier ? "SoldierCard" : "SkillCard";
  t.build = [soldier, &config](GameObject& tile) {
    engine::Scene& scene = tile.scene();
    // The callback makes its own kit from the tile's scene, so it does not depend on the kit of
    // the Hud that registered the template.
    UiKit kit(scene);
    UiKit::Place(tile, {{0.5f, 0.5f}, {0, 0}, {620, 820}});
    tile.AddComponent<engine::Image>().color = soldier ? palette::kBlue : palette::kOrange;
    tile.GetComponent<engine::Image>()->sprite = "rounded";
    // The tile's parts are found by child index, so the order of creation is a contract: name,
    // frame, count box, and inside the frame and the count box the backing comes first. Add new
    // parts after the existing ones.
    kit.Label("Name", tile, {{0.5f, 1.0f}, {0, -90}, {600, 160}}, "", static_cast<int>(kSmall));
    GameObject& frame = kit.Empty("Frame", tile, {{0.5f, 0.5f}, {0, 20}, {500, 420}});
    kit.Panel("Back", frame, {{0.5f, 0.5f}, {0, 0}, {500, 420}}, palette::kShade).raycastTarget = false;
    GameObject& pictures = kit.Empty("Pictures", frame, {{0.5f, 0.5f}, {0, 0}, {420, 380}});
    // Both colour tables hold five entries, which is the loop's bound; a sixth kind needs an entry
    // in each. Sprite numbers start at 0 here, "soldier0" to "soldier4", unlike the faces.
    const Vector4* colours = soldier ? kSoldierColours : kSkillColours;
    for (int i = 0; i < 5; ++i) {
      engine::Image& pic =
          kit.Panel("Kind" + std::to_string(i), pictures, {{0.5f, 0.5f}, {0, 0}, {380, 380}}, colours[i],
                    std::string(soldier ? "soldier" : "skill") + std::to_string(i));
      pic.raycastTarget = false;
      // All pictures start hidden on the same spot, so filling a tile means activating the one
      // whose index is the card's kind.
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
  // `dataDir` is copied into the callback, because the tile is built later and must not depend on
  // the caller's string.
  t.build = [dataDir](GameObject& tile) {
    UiKit kit(tile.scene());
    UiKit::Place(tile, {{0.5f, 0.5f}, {0, 0}, {700, 1000}});
    engine::Image& back = tile.AddComponent<engine::Image>();
    back.color = Vector4(0.93f, 0.90f, 0.82f, 1.0f);
    back.sprite = "rounded";
    tile.AddComponent<engine::Button>();
    tile.AddComponent<engine::Animator>().setController(
        engine::AnimatorController::Load(dataDir + "/animators/pop.json"));
    // The controller is added before the widgets it shows; its pointers are filled in as these are
    // made below.
    game::CardController& card = tile.AddComponent<game::CardController>();
    const Vector4 ink(0.15f, 0.15f, 0.18f, 1.0f);
    card.title =
        &kit.Label("Title", tile, {{0.5f, 1.0f}, {0, -100}, {660, 150}}, "", static_cast<int>(kSmall), ink);
    GameObject& icons = kit.Empty("Icons", tile, {{0.5f, 0.5f}, {0, 120}, {380, 380}});
    // The bound is inclusive, so the money card gets a picture too.
    for (int i = 0; i <= game::CardSpawner::kMoneyCard; ++i) {
      engine::Image& icon =
          kit.Panel("Icon" + std::to_string(i), icons, {{0.5f, 0.5f}, {0, 0}, {380, 380}}, CardColour(i), CardSprite(i));
      icon.raycastTarget = false;
      icon.gameObject().SetActive(false);
      // Pushed in loop order, so Icons[i] is the picture of card i. Skipping an icon would shift
      // all those after it.
      card.Icons.push_back(&icon.gameObject());
      // Shown with its picture: the money card has nothing more to tell.
      if (i < game::CardSpawner::kMoneyCard) AddInfoButton(kit, icon.gameObject(), i, {{1.0f, 1.0f}, {130, 0}, {150, 150}});
    }
    card.shortExplanation = &kit.Label("Short", tile, {{0.5f, 0.0f}, {0, 300}, {660, 130}}, "",
                                       static_cast<int>(kSmall * 0.8f), ink);
    card.explanation = &kit.Label("Explanation", tile, {{0.5f, 0.0f}, {0, 140}, {660, 160}}, "",
                                  static_cast<int>(kSmall * 0.55f), ink);
    // The controller sits on the same tile as the button, so the pointer held by the listener goes
    // no further than the tile itself.
    game::CardController* c = &card;
    tile.GetComponent<engine::Button>()->onClick.AddListener([c] { c->ClickEvent(); });
  };
  return t;
}

// Builds the frame of the pick and sets up a CardSpawner on it with a parent, a tile template and
// the card texts. No tiles are made here; the cards row stays empty until the spawner fills it.
void BuildLevelUpPanel(Hud& h, SceneAssets& templates) {
  InGameUI& ui = h.ui;
  GameObject& up = h.kit.Panel("LevelUpPanel", h.root, {{0.5f, 0.5f}, {0, 300}, {2600, 1900}}, palette::kDark)
                       .gameObject();
  ui.levelupPanel = &up;
  up.setTag("IgnoreUI");
  h.kit.Label("Title", up, {{0.5f, 1.0f}, {0, -200}, {2400, 300}}, h.config.Text("levelUp"),
              static_cast<int>(kHuge * 0.7f), palette::kGold);
  GameObject& cards =
      h.kit.Empty("Cards", up, {{0.5f, 0.5f}, {0, -120}, {2400, 1100}});  // the panel's second child
  // Three tiles of 700 with two gaps of 60 take 2220 of the row's 2400 units; a fourth at that
  // size would need 2980 and no longer fit.
  cards.AddComponent<engine::HorizontalLayoutGroup>().spacing = 60.0f;
  // Shown above the cards but created after them, so that the cards row keeps child index 1.
  h.kit.Label("Caption", up, {{0.5f, 1.0f}, {0, -420}, {2400, 160}}, h.config.Text("chooseCard"),
              static_cast<int>(kSmall));
  game::CardSpawner& spawner = up.AddComponent<game::CardSpawner>();
  spawner.cardParent = &cards.transform();
  // The spawner keeps the address of the stored template, so `templates` must keep that entry in
  // place for as long as cards can be spawned.
  spawner.cardTemplate = &templates.Add(PickTileTemplate(h.dataDir));
  // The fields are passed by position, with the long explanation before the short one. Reordering
  // the members of Card would swap the texts without a compile error if the types match.
  auto toCard = [](const ArmyCard& c) {
    return game::CardSpawner::Card{c.name, c.explanation, c.shortExplanation};
  };
  // Config order is kept, so a card's position in these lists is its position in the config.
  for (const ArmyCard& c : h.config.cards.soldiers) spawner.soldier_Cards.push_back(toCard(c));
  for (const ArmyCard& c : h.config.cards.skills) spawner.skill_Cards.push_back(toCard(c));
  spawner.money_Card = toCard(h.config.cards.money);
  ui.cardSpawner = &spawner;
  up.SetActive(false);
}

}  // namespace

// Builds the victory screen, the confetti, the defeat screen and the level-up panel, in that
// order, and leaves all four inactive. InGameUI gets a pointer to each and the buttons call back
// into it.
void BuildResultPanels(Hud& h, SceneAssets& templates) {
  InGameUI& ui = h.ui;

  engine::Image& win = h.Shade("LevelCompletePanel");
  GameObject& w = win.gameObject();
  ui.levelCompletePanel = &w;
  w.setTag("IgnoreUI");
  w.AddComponent<engine::Animator>().setController(h.Controller("chest"));
  w.AddComponent<game::UIAnimTriggers>();
  h.kit.Label("Title", w, {{0.5f, 0.5f}, {0, 1700}, {2800, 500}}, h.config.Text("victory"),
              static_cast<int>(kHuge), palette::kGold);
  static const char* const kHappy[3] = {":)", ":D", ";)"};
  static const char* const kSad[3] = {":(", ":'(", ":/"};
  ui.happyEmojisHolder = &FacesHolder(h, w, "HappyFaces", "happy", palette::kGold, kHappy);
  GameObject& prize = h.kit.Empty("Prize", w, {{0.5f, 0.5f}, {0, 250}, {1400, 300}});
  h.kit.Panel("Coin", prize, {{0.5f, 0.5f}, {-420, 0}, {240, 240}}, palette::kGold, "coin").raycastTarget =
      false;
  // The prize is written once, from the config at build time: a value of 250 reads "+250".
  ui.prizeMoneyText = &h.kit.Label("PrizeMoney", prize, {{0.5f, 0.5f}, {120, 0}, {800, 300}},
                                   "+" + std::to_string(h.config.levelEndPrizeMoney),
                                   static_cast<int>(kLarge), palette::kGold);
  ui.levelEndCardsParent = &h.kit.Empty("Cards", w, {{0.5f, 0.5f}, {0, -450}, {2000, 820}});
  // Three tiles of 620 with two gaps of 50 take 1960 of the 2000 units available.
  ui.levelEndCardsParent->AddComponent<engine::HorizontalLayoutGroup>().spacing = 50.0f;
  ui.cardPanelAnim = &ui.levelEndCardsParent->AddComponent<engine::Animator>();
  ui.cardPanelAnim->setController(h.Controller("cards"));
  // One builder serves both kinds, so the two templates have the same child layout and differ in
  // colours, sprites and name.
  ui.soldierCardTemplate = &templates.Add(CardTileTemplate(h.config, true));
  ui.skillCardTemplate = &templates.Add(CardTileTemplate(h.config, false));
  ui.soldierCardNames = h.config.soldierNames;
  ui.skillCardNames = h.config.skillNames;
  ui.completedPercentageText =
      &h.kit.Label("Completed", w, {{0.5f, 0.5f}, {0, -1000}, {1200, 200}}, "%100", static_cast<int>(kSmall));
  engine::Button& next =
      h.kit.TextButton("NextLevel", w, {{0.5f, 0.0f}, {0, 900}, {1500, 340}}, h.config.Text("nextLevel"),
                       static_cast<int>(kNormal), palette::kGreen);
  next.onClick.AddListener([&ui] { ui.LoadNextLevel(); });
  engine::Button& menu = h.kit.TextButton("Menu", w, {{0.5f, 0.0f}, {0, 450}, {1100, 300}},
                                          h.config.Text("menu"), static_cast<int>(kNormal), palette::kGrey);
  menu.onClick.AddListener([&ui] { ui.BackToMainMenu(); });
  w.SetActive(false);
  BuildConfetti(h);

  engine::Image& lose = h.Shade("LevelFailPanel");
  GameObject& l = lose.gameObject();
  ui.levelFailPanel = &l;
  l.setTag("IgnoreUI");
  h.kit.Label("Title", l, {{0.5f, 0.5f}, {0, 1700}, {2800, 500}}, h.config.Text("defeat"),
              static_cast<int>(kHuge), palette::kRed);
  ui.sadEmojisHolder = &FacesHolder(h, l, "SadFaces", "sad", palette::kOrange, kSad);
  h.kit
      .TextButton("Retry", l, {{0.5f, 0.0f}, {0, 900}, {1500, 340}}, h.config.Text("retry"),
                  static_cast<int>(kNormal), palette::kOrange)
      .onClick.AddListener([&ui] { ui.RestartLevel(); });
  h.kit
      .TextButton("Menu", l, {{0.5f, 0.0f}, {0, 450}, {1100, 300}}, h.config.Text("menu"),
                  static_cast<int>(kNormal), palette::kGrey)
      .onClick.AddListener([&ui] { ui.BackToMainMenu(); });
  l.SetActive(false);

  // The level-up builder is local to this file, so this call is what makes it part of the HUD.
  BuildLevelUpPanel(h, templates);
}

}  // namespace content::hud
