/*
 * Builds the card collection screen from skill_cards.json and leaves it hidden until the opener
 * button is pressed. ReadScreen checks the "screen" part of the file into a ScreenData, while
 * game::CardDB loads from the same file for the cards. BuildCollectionScreen then creates the
 * widgets and stores pointers to them in a CardsHandler, and the buttons call back into that
 * handler or into the CardPanel. The handler has to exist before the widgets, because the helpers
 * fill it and the listeners hold a reference to it, so it must also outlive the buttons.
 */
#include "content/CollectionScreenBuilder.h"

#include <array>
#include <memory>
#include <vector>

#include "content/SceneAssets.h"
#include "content/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonField.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/collection/CardBehaviour.h"
#include "game/collection/CardDB.h"
#include "game/collection/CardPanel.h"
#include "game/collection/CardsHandler.h"
#include "game/collection/InfoPanel.h"

namespace content {

using engine::GameObject;
using engine::Vector2;
using engine::Vector4;
using game::CardsHandler;

namespace {

// The screen's designer values, next to the cards in the same file.
struct ScreenData {
  float randomRange = 0.0f;
  // Holds at least one key, with times strictly rising; ReadScreen refuses a file that breaks
  // either rule.
  std::vector<engine::Keyframe> randomCurve;
  float maxBoughtCardPosition = 0.0f;
  std::vector<int> adRewards;
  // One entry per equip slot, so the length of this list decides how many slots BuildSlots makes.
  // Entry i is the stage for slot i.
  std::vector<int> slotUnlockStages;
  struct Offer {
    // Handed unchanged to CardsHandler::Purchase by the offer's button; 0 and 1 are the values
    // ReadScreen lets through.
    int purchase = 0;
    std::string title, caption;
  };
  std::vector<Offer> offers;
  // Indexed by rarity, Common first, like rarityNames and the frame and background arrays built
  // from them. Reordering one list in the file without the other pairs colours with the wrong
  // names.
  std::array<Vector4, game::kRarityCount> rarityColours{};
  std::array<std::string, game::kRarityCount> rarityNames{};
  struct StatRow {
    game::CardStatType type = game::CardStatType::damage;
    std::string caption;
  };
  std::vector<StatRow> statRows;
  std::vector<game::InfoPanel::Info> infos;
};

// Matches the name exactly, including upper and lower case. Fail throws, which is why no return
// follows it. A new stat type needs an entry in the table and in the message.
game::CardStatType StatNamed(const engine::JsonField& f) {
  static const std::pair<const char*, game::CardStatType> kNames[] = {
      {"damage", game::CardStatType::damage},     {"defence", game::CardStatType::defence},
      {"duration", game::CardStatType::duration}, {"speed", game::CardStatType::speed},
      {"effect", game::CardStatType::effect},     {"skillDamage", game::CardStatType::skillDamage}};
  const std::string name = f.String();
  for (const auto& [n, type] : kNames)
    if (name == n) return type;
  f.Fail("expected one of damage, defence, duration, speed, effect, skillDamage");
}

// Reads and checks the screen's values without touching a scene, so that CheckCollectionScreen can
// use it too. The limits on list lengths exist because the entries become widgets in a fixed
// space.
ScreenData ReadScreen(const std::string& file) {
  const nlohmann::json doc = engine::JsonField::ReadFile(file);
  engine::JsonField root(doc, file);
  // "cards" is not read here but must be allowed, since game::CardDB loads from this same file;
  // without it the check would refuse a good file.
  root.AllowOnly({"cards", "screen"});
  const engine::JsonField s = root["screen"];
  s.AllowOnly({"randomRange", "randomCurve", "maxBoughtCardPosition", "adRewards", "slotUnlockStages", "offers",
               "rarityColours", "rarityNames", "statRows", "infos"});
  ScreenData d;
  d.randomRange = s["randomRange"].NumberIn(0.0f, 100.0f);
  const engine::JsonField curve = s["randomCurve"];
  if (curve.Size() == 0 || curve.Size() > 64) curve.Fail("expected 1 to 64 [u, value] keys");
  for (size_t i = 0; i < curve.Size(); ++i) {
    const Vector2 key = curve.At(i).Vec2();
    // The first key has no predecessor, and back() on an empty vector is undefined, hence the test
    // on i first. Times 0, 0.5, 0.5 fail on the third key, as equal times are refused too.
    if (i > 0 && key.x <= d.randomCurve.back().time) curve.At(i).Fail("keys must rise in u");
    d.randomCurve.emplace_back(key.x, key.y);
  }
  d.maxBoughtCardPosition = s["maxBoughtCardPosition"].Number();
  if (d.maxBoughtCardPosition < 0.0f || d.maxBoughtCardPosition > 1.0f)
    s["maxBoughtCardPosition"].Fail("expected a fraction of the database, 0..1");
  d.adRewards = s["adRewards"].IntegerList();
  if (d.adRewards.empty()) s["adRewards"].Fail("expected at least one pack size");
  // Goes by index rather than by value so that the fault can name the entry that caused it.
  for (size_t i = 0; i < d.adRewards.size(); ++i)
    if (d.adRewards[i] <= 0 || d.adRewards[i] > 100) s["adRewards"].At(i).Fail("expected a pack size from 1 to 100");
  d.slotUnlockStages = s["slotUnlockStages"].IntegerList();
  // Each slot is a panel on the screen: a handful fits.
  if (d.slotUnlockStages.empty() || d.slotUnlockStages.size() > 8) s["slotUnlockStages"].Fail("expected 1 to 8 slots");
  for (size_t i = 0; i < d.slotUnlockStages.size(); ++i)
    if (d.slotUnlockStages[i] < 1) s["slotUnlockStages"].At(i).Fail("expected a stage of 1 or more");
  const engine::JsonField offers = s["offers"];
  if (offers.Size() > 4) offers.Fail("expected at most 4 offers, one per button in the row");
  for (size_t i = 0; i < offers.Size(); ++i) {
    const engine::JsonField o = offers.At(i);
    o.AllowOnly({"purchase", "title", "caption"});
    // Filled by position in the order purchase, title, caption. The last two are both strings, so
    // exchanging them would compile and show the texts in each other's place.
    d.offers.push_back({o["purchase"].IntegerIn(0, 1), o["title"].String(), o["caption"].String()});
  }
  const engine::JsonField colours = s["rarityColours"], names = s["rarityNames"];
  if (colours.Size() != game::kRarityCount) colours.Fail("expected 5 colours, Common to Legendary");
  if (names.Size() != game::kRarityCount) names.Fail("expected 5 names, Common to Legendary");
  // Both lists were checked to hold exactly kRarityCount entries, so no array slot is left unset
  // and no entry is ignored.
  for (int r = 0; r < game::kRarityCount; ++r) {
    d.rarityColours[static_cast<size_t>(r)] = colours.At(static_cast<size_t>(r)).Colour();
    d.rarityNames[static_cast<size_t>(r)] = names.At(static_cast<size_t>(r)).String();
  }
  const engine::JsonField rows = s["statRows"];
  if (rows.Size() > 12) rows.Fail("expected at most 12 rows");
  for (size_t i = 0; i < rows.Size(); ++i) {
    rows.At(i).AllowOnly({"type", "caption"});
    d.statRows.push_back({StatNamed(rows.At(i)["type"]), rows.At(i)["caption"].String()});
  }
  const engine::JsonField infos = s["infos"];
  if (infos.Size() < 2 || infos.Size() > 32) infos.Fail("expected 2 to 32 entries (the second announces a pack level)");
  for (size_t i = 0; i < infos.Size(); ++i) {
    infos.At(i).AllowOnly({"label", "description"});
    d.infos.push_back({infos.At(i)["label"].String(), infos.At(i)["description"].String()});
  }
  return d;
}

// Takes a decoration out of the hit test so that a press reaches the button it belongs to. Returns
// the same image, which lets a call wrap kit.Panel and still be used for its address or its game
// object.
engine::Image& Unhit(engine::Image& img) {
  img.raycastTarget = false;
  return img;
}

// A card tile: rarity frames, name, picture, level, progress; the press goes to a
// see-through cover that a revealed tile hides.
engine::Template TileTemplate(const ScreenData& d) {
  engine::Template t;
  t.name = "CardTile";
  // Copied because the build function runs later, when tiles are made, and the ScreenData it came
  // from is a local of BuildCollectionScreen that is gone by then. Capturing d by reference would
  // leave it dangling.
  const auto colours = d.rarityColours;
  t.build = [colours](GameObject& tile) {
    UiKit kit(tile.scene());
    UiKit::Place(tile, {{0.5f, 0.5f}, {0, 0}, {620, 680}});
    auto& view = tile.AddComponent<game::CardBehaviour>();
    // One frame per rarity, all at the same place and size, stored by rarity index so that the
    // view can pick the one for its card.
    for (int r = 0; r < game::kRarityCount; ++r)
      view.rarenesses[static_cast<size_t>(r)] =
          &Unhit(kit.Panel("Frame" + std::to_string(r), tile, {{0.5f, 0.5f}, {0, 0}, {620, 680}},
                           colours[static_cast<size_t>(r)]))
               .gameObject();
    // Smaller than the frames by 50 each way, which leaves a coloured rim of 25 around the tile.
    Unhit(kit.Panel("Inner", tile, {{0.5f, 0.5f}, {0, 0}, {570, 630}}, palette::kDark));
    engine::Text& name = kit.Label("Name", tile, {{0.5f, 0.5f}, {0, 250}, {560, 100}}, "", 62);
    // The name joins the press cover in this list, so a tile shown as bought loses both its
    // caption and its button.
    view.hideObjectsWhenItsBought.push_back(&name.gameObject());
    view.icon = &Unhit(kit.Panel("Icon", tile, {{0.5f, 0.5f}, {0, 40}, {320, 320}}, Vector4(1.0f), ""));
    view.levelText = &kit.Label("Level", tile, {{0.5f, 0.5f}, {0, -170}, {560, 90}}, "Level 1", 70, palette::kGold);
    GameObject& progress = kit.Empty("Progress", tile, {{0.5f, 0.5f}, {0, -260}, {560, 80}});
    view.upgradeHolder = &progress;
    view.upgradeSlider = &kit.Bar("Bar", progress, {{0.5f, 0.5f}, {-50, 0}, {430, 70}}, palette::kShade, palette::kBlue, false);
    view.upgradeText = &kit.Label("Count", progress, {{0.5f, 0.5f}, {-50, 0}, {430, 80}}, "0/2", 56);
    engine::Image& ready = Unhit(kit.Panel("Ready", progress, {{0.5f, 0.5f}, {225, 0}, {100, 100}}, palette::kGreen, "circle"));
    kit.Label("Up", ready.gameObject(), {{0.5f, 0.5f}, {0, 0}, {100, 100}}, "UP", 44);
    view.readyToUpgrade = &ready.gameObject();
    // Sits at the same spot as the Ready badge and is a little smaller; the two are alternatives
    // for the end of the progress bar.
    view.normalUpgrade =
        &Unhit(kit.Panel("NotReady", progress, {{0.5f, 0.5f}, {225, 0}, {80, 80}}, palette::kGrey, "circle")).gameObject();
    engine::Image& equipped = Unhit(kit.Panel("Equipped", tile, {{0.5f, 0.5f}, {0, 330}, {400, 80}}, palette::kGold));
    kit.Label("Text", equipped.gameObject(), {{0.5f, 0.5f}, {0, 0}, {400, 80}}, "EQUIPPED", 52, palette::kDark);
    view.equippedCover = &equipped.gameObject();
    engine::Image& lock = Unhit(kit.Panel("Locked", tile, {{0.5f, 0.5f}, {0, 0}, {620, 680}}, Vector4(0.08f, 0.08f, 0.1f, 0.8f)));
    kit.Label("Text", lock.gameObject(), {{0.5f, 0.5f}, {0, -200}, {560, 100}}, "LOCKED", 70);
    view.lockCover = &lock.gameObject();
    // Created last so that it lies over the rest of the tile. It is fully transparent but is
    // deliberately not passed through Unhit, since it has to receive the press.
    engine::Image& hit = kit.Panel("Hit", tile, {{0.5f, 0.5f}, {0, 0}, {620, 680}}, Vector4(0.0f), "");
    // A plain pointer is enough: the button is a child of the tile that carries the component.
    game::CardBehaviour* v = &view;
    hit.gameObject().AddComponent<engine::Button>().onClick.AddListener([v] { v->OnClicked(); });
    view.hideObjectsWhenItsBought.push_back(&hit.gameObject());
  };
  return t;
}

// Makes one button per entry of slotUnlockStages and gives the handler an EquipSlot of pointers
// into it. Children are created from back to front: the empty label, the rarity backgrounds, the
// icon, the level strip, then the lock cover.
void BuildSlots(UiKit& kit, GameObject& screen, CardsHandler& handler, const ScreenData& d,
                std::shared_ptr<const engine::AnimatorController> slotAnim) {
  const int count = static_cast<int>(d.slotUnlockStages.size());
  GameObject& row = kit.Empty("Slots", screen, {{0.5f, 0.5f}, {0, 1000}, {2800, 560}});
  row.AddComponent<engine::HorizontalLayoutGroup>().spacing = 120.0f;
  for (int i = 0; i < count; ++i) {
    engine::Button& b = kit.TextButton("Slot" + std::to_string(i), row, {{0.5f, 0.5f}, {0, 0}, {560, 560}}, "", 0,
                                       palette::kDark);
    GameObject& s = b.gameObject();
    game::EquipSlot slot;
    // Drawn first: an equipped card's background covers it.
    kit.Label("Empty", s, {{0.5f, 0.5f}, {0, 0}, {520, 200}}, "EMPTY", 70, palette::kGrey);
    // The backgrounds overlap completely and start hidden, so a fresh slot shows the EMPTY label
    // below them.
    for (int r = 0; r < game::kRarityCount; ++r) {
      engine::Image& bg = Unhit(kit.Panel("Bg" + std::to_string(r), s, {{0.5f, 0.5f}, {0, 0}, {520, 520}},
                                          d.rarityColours[static_cast<size_t>(r)]));
      bg.gameObject().SetActive(false);
      slot.bgs[static_cast<size_t>(r)] = &bg.gameObject();
    }
    // White with an alpha of 0: the icon object stays active but invisible while the slot holds no
    // card.
    slot.icon = &Unhit(kit.Panel("Icon", s, {{0.5f, 0.5f}, {0, 30}, {360, 360}}, Vector4(1.0f, 1.0f, 1.0f, 0.0f), ""));
    engine::Image& strip = Unhit(kit.Panel("LevelStrip", s, {{0.5f, 0.5f}, {0, -210}, {520, 100}}, palette::kShade));
    slot.levelText = &kit.Label("Level", strip.gameObject(), {{0.5f, 0.5f}, {0, 0}, {520, 100}}, "Level 1", 64, palette::kGold);
    strip.gameObject().SetActive(false);
    engine::Image& cover = Unhit(kit.Panel("Lock", s, {{0.5f, 0.5f}, {0, 0}, {560, 560}}, Vector4(0.08f, 0.08f, 0.1f, 0.9f)));
    Unhit(kit.Panel("Padlock", cover.gameObject(), {{0.5f, 0.5f}, {0, 80}, {180, 180}}, palette::kGrey, "circle"));
    slot.lockedText = &kit.Label("Text", cover.gameObject(), {{0.5f, 0.5f}, {0, -140}, {540, 160}}, "", 56);
    cover.gameObject().SetActive(false);
    slot.lockCover = &cover.gameObject();
    engine::Animator& anim = s.AddComponent<engine::Animator>();
    anim.setController(slotAnim);
    slot.anim = &anim;
    // Stored by value, so this has to come after the last pointer is set; later changes to the
    // local slot would not reach the handler.
    handler.equipSlots.push_back(slot);
    // The index is captured by value because the loop variable is gone when the click comes. It
    // equals the slot's place in equipSlots, as the slots are added in loop order.
    b.onClick.AddListener([&handler, i] { handler.EquippedItemSlot(i); });
  }
  // Copied in the same order as the slots, so entry i belongs to equipSlots[i].
  handler.slotUnlockStages = d.slotUnlockStages;
}

// The pack reveal: the revealed tiles shrunk into a grid, the panel's own bar and labels,
// and the button that collects the pack.
void BuildRevealPanel(UiKit& kit, GameObject& screen, CardsHandler& handler,
                      std::shared_ptr<const engine::AnimatorController> panelAnim) {
  // Large enough to shade the whole screen and left as a hit target, so presses do not reach the
  // widgets behind the reveal.
  GameObject& p = kit.Panel("PackReveal", screen, {{0.5f, 0.5f}, {0, 0}, {3000, 6000}}, palette::kShade, "").gameObject();
  handler.boughtCardPanel = &p;
  engine::Animator& anim = p.AddComponent<engine::Animator>();
  anim.setController(panelAnim);
  handler.cardBuyAnim = &anim;
  GameObject& box = kit.Panel("Box", p, {{0.5f, 0.5f}, {0, 0}, {2950, 4300}}, palette::kDark).gameObject();
  kit.Label("Title", box, {{0.5f, 0.5f}, {0, 1900}, {2800, 220}}, "NEW CARDS", 180, palette::kGold);
  handler.boughtCardLevelText = &kit.Label("Level", box, {{0.5f, 0.5f}, {-1000, 1620}, {800, 150}}, "Level 1", 110);
  handler.boughtCardPanelSlider =
      &kit.Bar("Bar", box, {{0.5f, 0.5f}, {350, 1620}, {1800, 110}}, palette::kShade, palette::kGold, false);
  handler.boughtCardPanelText = &kit.Label("Count", box, {{0.5f, 0.5f}, {350, 1620}, {1800, 120}}, "", 90);
  engine::ParticleSystem& fx = kit.Empty("LevelUpFx", box, {{0.5f, 0.5f}, {350, 1620}, {100, 100}})
                                   .AddComponent<engine::ParticleSystem>();
  // With no start on awake and no steady emission, the effect stays quiet until it is played, and
  // then gives a single burst of 40.
  fx.playOnAwake = false;
  fx.burstCount = 40;
  fx.emissionRate = 0.0f;
  fx.startColor = palette::kGold;
  handler.boughtCardPanelLevelUpFx = &fx;
  // Seven tiles a row at 0.6 scale: a pack of 35 fits in five rows.
  GameObject& tiles = kit.Empty("Tiles", box, {{0.5f, 0.5f}, {0, 150}, {4800, 4600}});
  tiles.transform().setLocalScale(engine::Vector3(0.6f, 0.6f, 1.0f));
  engine::GridLayoutGroup& grid = tiles.AddComponent<engine::GridLayoutGroup>();
  grid.columns = 7;
  // Seven columns of 680 make 4760, inside the 4800 of the holder; at a scale of 0.6 that is 2856
  // and fits the box of 2950. Five rows of 720 come to 2160 after scaling. A wider cell or an
  // eighth column would run over the edge.
  grid.cellSize = Vector2(680.0f, 720.0f);
  handler.boughtCardHolder = &tiles;
  engine::Button& collect =
      kit.TextButton("Collect", box, {{0.5f, 0.5f}, {0, -1900}, {1200, 300}}, "COLLECT", 150, palette::kGreen);
  collect.onClick.AddListener([&handler] { handler.CloseBoughtCardPanel(); });
  UiKit::SoundOnClick(collect, "pickup");
  // Hidden at first, so a pack cannot be collected until the handler's side shows the button
  // through boughtCardButton.
  collect.gameObject().SetActive(false);
  handler.boughtCardButton = &collect.gameObject();
  p.SetActive(false);
}

// Builds the detail panel of a single card. The CardPanel component sits on the shade that is
// switched off at the end, and its buttons call the component's own methods, so no CardsHandler is
// needed here.
void BuildCardPanel(UiKit& kit, GameObject& screen, const ScreenData& d,
                    std::shared_ptr<const engine::AnimatorController> panelAnim) {
  GameObject& p = kit.Panel("CardPanel", screen, {{0.5f, 0.5f}, {0, 0}, {3000, 6000}}, palette::kShade, "").gameObject();
  game::CardPanel& panel = p.AddComponent<game::CardPanel>();
  engine::Animator& anim = p.AddComponent<engine::Animator>();
  anim.setController(panelAnim);
  panel.anim = &anim;
  GameObject& box = kit.Panel("Box", p, {{0.5f, 0.5f}, {0, 0}, {2700, 4300}}, palette::kDark).gameObject();
  // Makes an icon and a name background for each rarity, hidden and stored by rarity index. The
  // rarity's name is a child of the icon background, so it appears and disappears with it.
  for (int r = 0; r < game::kRarityCount; ++r) {
    const Vector4 colour = d.rarityColours[static_cast<size_t>(r)];
    GameObject& iconBg = Unhit(kit.Panel("IconBg" + std::to_string(r), box, {{0.5f, 0.5f}, {0, 1350}, {1000, 1000}}, colour))
                             .gameObject();
    kit.Label("Rarity", iconBg, {{0.5f, 0.5f}, {0, -430}, {1000, 120}}, d.rarityNames[static_cast<size_t>(r)], 80,
              palette::kDark);
    GameObject& nameBg =
        Unhit(kit.Panel("NameBg" + std::to_string(r), box, {{0.5f, 0.5f}, {0, 640}, {2400, 240}}, colour)).gameObject();
    iconBg.SetActive(false);
    nameBg.SetActive(false);
    panel.iconBGs[static_cast<size_t>(r)] = &iconBg;
    panel.nameBGs[static_cast<size_t>(r)] = &nameBg;
  }
  // Created after the backgrounds so that the picture and the name are drawn over them.
  panel.icon = &Unhit(kit.Panel("Icon", box, {{0.5f, 0.5f}, {0, 1400}, {760, 760}}, Vector4(1.0f), ""));
  panel.nameText = &kit.Label("Name", box, {{0.5f, 0.5f}, {0, 640}, {2400, 240}}, "", 150, palette::kDark);
  panel.levelText = &kit.Label("Level", box, {{0.5f, 0.5f}, {0, 420}, {2400, 160}}, "Level 1", 120, palette::kGold);
  panel.descriptionText = &kit.Label("Description", box, {{0.5f, 0.5f}, {0, 200}, {2400, 260}}, "", 95);
  // The column lays rows out bottom to top, so they are made last first.
  GameObject& rows = kit.Empty("Stats", box, {{0.5f, 0.5f}, {0, -500}, {2400, 1100}});
  rows.AddComponent<engine::VerticalLayoutGroup>().spacing = 20.0f;
  // Sized in advance because the loop below fills it from the back: stats[i] must match
  // statRows[i] whatever the order in which the row objects are made.
  std::vector<game::CardPanel::Stat> stats(d.statRows.size());
  // The test reads i and then lowers it, so three rows are visited as 2, 1, 0. An unsigned i could
  // not pass below 0 in an ordinary countdown, and an empty list skips the loop.
  for (size_t i = d.statRows.size(); i-- > 0;) {
    GameObject& row = kit.Panel("Stat" + std::to_string(i), rows, {{0.5f, 0.5f}, {0, 0}, {2400, 160}}, palette::kShade)
                          .gameObject();
    kit.Label("Caption", row, {{0.5f, 0.5f}, {-500, 0}, {1300, 160}}, d.statRows[i].caption, 90);
    stats[i].type = d.statRows[i].type;
    stats[i].valueText = &kit.Label("Value", row, {{0.5f, 0.5f}, {700, 0}, {900, 160}}, "", 100, palette::kGold);
    stats[i].row = &row;
  }
  panel.stats = std::move(stats);
  GameObject& up = kit.Empty("Upgrade", box, {{0.5f, 0.5f}, {0, -1350}, {2000, 140}});
  panel.upgradeHolder = &up;
  engine::Slider& bar = kit.Bar("Bar", up, {{0.5f, 0.5f}, {0, 0}, {2000, 130}}, palette::kShade, palette::kBlue, false);
  panel.upgradeCardSlider = &bar;
  // The bar's own object doubles as the holder for the normal state. The green Full panel covers
  // the same area, and the count label comes after both so that it stays readable on either.
  panel.upgradeNormalHolder = &bar.gameObject();
  panel.upgradeFullHolder = &Unhit(kit.Panel("Full", up, {{0.5f, 0.5f}, {0, 0}, {2000, 130}}, palette::kGreen)).gameObject();
  panel.upgradeCardCountText = &kit.Label("Count", up, {{0.5f, 0.5f}, {0, 0}, {2000, 140}}, "", 100);
  engine::ParticleSystem& fx = kit.Empty("UpgradeFx", box, {{0.5f, 0.5f}, {0, 1400}, {100, 100}})
                                   .AddComponent<engine::ParticleSystem>();
  // Same setup as the reveal's effect: silent until played, then one burst, here of 60 particles
  // at the card's picture.
  fx.playOnAwake = false;
  fx.burstCount = 60;
  fx.emissionRate = 0.0f;
  fx.startColor = palette::kGold;
  panel.upgradeFX = &fx;
  game::CardPanel* self = &panel;
  panel.enhanceButton = &kit.TextButton("Enhance", box, {{0.5f, 0.5f}, {-650, -1750}, {1100, 300}}, "UPGRADE", 130,
                                        palette::kGreen);
  panel.enhanceButton->onClick.AddListener([self] { self->Enhance(); });
  UiKit::SoundOnClick(*panel.enhanceButton, "growUp");
  panel.equipButton =
      &kit.TextButton("Equip", box, {{0.5f, 0.5f}, {650, -1750}, {1100, 300}}, "EQUIP", 130, palette::kBlue);
  panel.equipButton->onClick.AddListener([self] { self->Equip(); });
  // Shares the position and size of the Equip button. It is created later and so lies on top while
  // both are active; which of them shows is left to the panel through the two stored pointers.
  engine::Button& unequip =
      kit.TextButton("Unequip", box, {{0.5f, 0.5f}, {650, -1750}, {1100, 300}}, "UNEQUIP", 130, palette::kOrange);
  unequip.onClick.AddListener([self] { self->Unequip(); });
  panel.unequipButton = &unequip.gameObject();
  kit.TextButton("Close", box, {{0.5f, 0.5f}, {1180, 1980}, {250, 250}}, "X", 150, palette::kRed)
      .onClick.AddListener([self] { self->Close(); });
  p.SetActive(false);
}

// Builds the message box with a label, a description and a pair of level texts joined by an arrow.
// The texts start empty apart from the arrow, and infos carries the entries read from the file.
void BuildInfoPanel(UiKit& kit, GameObject& screen, const ScreenData& d) {
  GameObject& p = kit.Panel("InfoPanel", screen, {{0.5f, 0.5f}, {0, 0}, {3000, 6000}}, palette::kShade, "").gameObject();
  game::InfoPanel& info = p.AddComponent<game::InfoPanel>();
  info.infos = d.infos;
  info.panel = &p;
  GameObject& box = kit.Panel("Box", p, {{0.5f, 0.5f}, {0, 0}, {2500, 1500}}, palette::kDark).gameObject();
  info.labelText = &kit.Label("Label", box, {{0.5f, 0.5f}, {0, 500}, {2400, 200}}, "", 150, palette::kGold);
  info.descriptionText = &kit.Label("Description", box, {{0.5f, 0.5f}, {0, 250}, {2400, 200}}, "", 95);
  info.levelFromText = &kit.Label("From", box, {{0.5f, 0.5f}, {-650, -50}, {900, 200}}, "", 130);
  kit.Label("Arrow", box, {{0.5f, 0.5f}, {0, -50}, {300, 200}}, ">", 150, palette::kGold);
  info.levelToText = &kit.Label("To", box, {{0.5f, 0.5f}, {650, -50}, {900, 200}}, "", 130, palette::kGreen);
  // The OK button hides the panel directly, without going through the InfoPanel component, so
  // closing it changes no other state.
  GameObject* panel = &p;
  kit.TextButton("Ok", box, {{0.5f, 0.5f}, {0, -500}, {900, 260}}, "OK", 130, palette::kGreen)
      .onClick.AddListener([panel] { panel->SetActive(false); });
  p.SetActive(false);
}

}  // namespace

// Performs the reads of skill_cards.json that BuildCollectionScreen relies on and drops the
// results. The animator files are not read here, so a fault in those appears when the screen is
// built.
void CheckCollectionScreen(const std::string& contentDir) {
  const std::string file = contentDir + "/skill_cards.json";
  (void)ReadScreen(file);
  (void)game::CardDB::Load(file);
}

// Reads the data, creates the handler on the holder, then builds the page from top to bottom and
// the overlays last. It adds its own listener to the opener, which stays the caller's button.
GameObject& BuildCollectionScreen(engine::Scene& scene, GameObject& canvas, engine::Button& opener,
                                  const std::string& contentDir) {
  const std::string file = contentDir + "/skill_cards.json";
  // Lives only until this function returns. What a listener or template needs later has to be
  // copied out of it.
  const ScreenData d = ReadScreen(file);
  UiKit kit(scene);
  const auto panelAnim = engine::AnimatorController::Load(contentDir + "/animators/collection_panel.json");
  const auto slotAnim = engine::AnimatorController::Load(contentDir + "/animators/collection_slot.json");

  // The handler stays on an active holder while the screen is hidden, so a reveal or an
  // equip under way survives the back button.
  GameObject& root = kit.Fill("Collection", canvas);
  GameObject& s = kit.Panel("CollectionScreen", root, {{0.5f, 0.5f}, {0, 0}, {3000, 6000}},
                            Vector4(0.13f, 0.13f, 0.17f, 1.0f), "")
                      .gameObject();
  engine::RectTransform::Of(s).StretchToParent();  // covers the whole window; its content stays centred
  CardsHandler& handler = root.AddComponent<CardsHandler>();
  handler.cards = game::CardDB::Load(file);
  handler.randomRange = d.randomRange;
  handler.randomCurve = engine::AnimationCurve(d.randomCurve);
  handler.maxBoughtCardPosition = d.maxBoughtCardPosition;
  handler.adRewards = d.adRewards;
  // The template is kept by a SceneAssets on the same root as the handler, which stores just a
  // pointer to it. The two therefore live and go together.
  handler.tileTemplate = &root.AddComponent<SceneAssets>().Add(TileTemplate(d));

  kit.Label("Title", s, {{0.5f, 0.5f}, {0, 2250}, {2000, 260}}, "CARDS", 220, palette::kGold);
  kit.TextButton("Back", s, {{0.5f, 0.5f}, {-1200, 2250}, {480, 220}}, "BACK", 110, palette::kGrey)
      .onClick.AddListener([&handler, &s] {
        handler.InterruptEquipping();
        if (game::CardPanel* panel = game::CardPanel::GetInstance()) panel->Close();
        s.SetActive(false);
      });
  handler.levelText = &kit.Label("PackLevel", s, {{0.5f, 0.5f}, {-1050, 1880}, {800, 160}}, "Level 1", 120);
  handler.boughtCardCounterSlider =
      &kit.Bar("PackBar", s, {{0.5f, 0.5f}, {350, 1880}, {1800, 110}}, palette::kShade, palette::kGold, false);
  handler.boughtCardCounterText = &kit.Label("PackCount", s, {{0.5f, 0.5f}, {350, 1880}, {1800, 120}}, "0/50", 90);

  GameObject& offers = kit.Empty("Offers", s, {{0.5f, 0.5f}, {0, 1500}, {2800, 320}});
  offers.AddComponent<engine::HorizontalLayoutGroup>().spacing = 80.0f;
  for (const ScreenData::Offer& o : d.offers) {
    engine::Button& b = kit.TextButton("Offer" + std::to_string(o.purchase), offers, {{0.5f, 0.5f}, {0, 0}, {860, 320}},
                                       "", 0, palette::kBlue);
    kit.Label("Title", b.gameObject(), {{0.5f, 0.5f}, {0, 50}, {840, 140}}, o.title, 96);
    kit.Label("Caption", b.gameObject(), {{0.5f, 0.5f}, {0, -80}, {840, 110}}, o.caption, 72, palette::kGold);
    // Copied out of o, which refers into d; by the time of a click that data no longer exists.
    const int id = o.purchase;
    b.onClick.AddListener([&handler, id] { handler.Purchase(id); });
    UiKit::SoundOnClick(b, "purchase");
  }
  // Added after the offers, so it takes the last place in the row. Its label starts empty and is
  // reached through rewardedButtonText.
  engine::Button& rewarded =
      kit.TextButton("Rewarded", offers, {{0.5f, 0.5f}, {0, 0}, {860, 320}}, "", 0, palette::kGreen);
  handler.rewardedButtonText = &kit.Label("Label", rewarded.gameObject(), {{0.5f, 0.5f}, {0, 0}, {840, 160}}, "", 96);
  rewarded.onClick.AddListener([&handler] { handler.BuyRewarded(); });
  UiKit::SoundOnClick(rewarded, "purchase");

  BuildSlots(kit, s, handler, d, slotAnim);

  GameObject& grid = kit.Empty("Cards", s, {{0.5f, 0.5f}, {0, -800}, {2800, 2900}});
  engine::GridLayoutGroup& layout = grid.AddComponent<engine::GridLayoutGroup>();
  layout.columns = 4;
  // Four columns of 690 make 2760 within the holder's 2800, and four rows of 720 make 2880 within
  // its 2900.
  layout.cellSize = Vector2(690.0f, 720.0f);
  handler.holder = &grid;

  // Lies over the card grid because it is created after it, and stays hidden until a card is
  // waiting for a slot. The slots themselves sit higher up, so they remain free to tap.
  GameObject& equipping = kit.Empty("Equipping", s, {{0.5f, 0.5f}, {0, -600}, {2800, 1800}});
  kit.Label("Hint", equipping, {{0.5f, 0.5f}, {0, 700}, {2800, 200}}, "TAP A SLOT TO EQUIP", 130);
  handler.equippingCardImage = &Unhit(kit.Panel("Card", equipping, {{0.5f, 0.5f}, {0, 50}, {700, 700}}, Vector4(1.0f), ""));
  kit.TextButton("Cancel", equipping, {{0.5f, 0.5f}, {0, -650}, {900, 260}}, "CANCEL", 120, palette::kRed)
      .onClick.AddListener([&handler] { handler.InterruptEquipping(); });
  equipping.SetActive(false);
  handler.equippingCardHolder = &equipping;

  // These come after the page so that they cover it. Their order also counts: the info panel is
  // drawn over the card panel, and that one over the pack reveal.
  BuildRevealPanel(kit, s, handler, panelAnim);
  BuildCardPanel(kit, s, d, panelAnim);
  BuildInfoPanel(kit, s, d);

  // A pointer to the object, since the listener outlives this function and must not capture the
  // local reference's name by reference.
  GameObject* screen = &s;
  // Opening the screen with a card left out of an open slot nudges that slot.
  opener.onClick.AddListener([screen, &handler] {
    screen->SetActive(true);
    // started() is asked first, so the reminder state is not consulted on a handler that has not
    // started yet.
    if (handler.started() && handler.IsRemindable()) handler.TriggerSlotRemind();
  });
  // Switched off once the contents are complete. The root stays on, which keeps the handler active
  // behind a hidden screen.
  s.SetActive(false);
  // The holder is returned, not the screen panel; switching the holder off would take the handler
  // with it.
  return root;
}

}  // namespace content
