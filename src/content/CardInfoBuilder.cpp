// The detail view of the battle HUD and the buttons that open it.
#include <string>

#include "content/HudParts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/battle/CardController.h"
#include "game/battle/CardInfoData.h"
#include "game/battle/CardSpawner.h"

namespace content::hud {

// Card indices run through both kinds: 0 to 4 are soldiers, 5 to 9 are skills, and anything from
// 10 up is the coin. Index 7 gives "skill2".
std::string CardSprite(int index) {
  if (index < 5) return "soldier" + std::to_string(index);
  if (index < 10) return "skill" + std::to_string(index - 5);
  return "coin";
}

// Splits the index exactly as CardSprite does; the two must change together or a card gets another
// kind's colour. The index must not be negative, as it goes straight into the colour table.
Vector4 CardColour(int index) {
  return index < 5 ? kSoldierColours[index] : (index < 10 ? kSkillColours[index - 5] : palette::kGold);
}

// Puts CardInfoData on a holder that stays active and switches off just the view below it. The
// data component keeps the card texts and a pointer to the CardController, whose labels and icons
// are filled in here.
void BuildCardInfo(Hud& h) {
  GameObject& holder = h.kit.Fill("CardInfo", h.root);
  game::CardInfoData& info = holder.AddComponent<game::CardInfoData>();
  auto toCard = [](const ArmyCard& c) { return game::CardInfoData::Card{c.name, c.detail, c.gives}; };
  for (const ArmyCard& c : h.config.cards.soldiers) info.soldier_Cards.push_back(toCard(c));
  for (const ArmyCard& c : h.config.cards.skills) info.skill_Cards.push_back(toCard(c));

  // The view: a shade over the whole HUD that closes on a tap, with the card in its middle.
  engine::Image& shade = h.Shade("CardInfoView");
  shade.transform().SetParent(&holder.transform(), false);
  GameObject& view = shade.gameObject();
  view.setTag("IgnoreUI");
  game::CardInfoData* infoPtr = &info;
  view.AddComponent<engine::Button>().onClick.AddListener([infoPtr] { infoPtr->HideCardInfo(); });
  UiKit::SoundOnClick(*view.GetComponent<engine::Button>(), "buttonClick");
  game::CardController& card = view.AddComponent<game::CardController>();
  info.cardController = &card;

  const Vector4 ink(0.15f, 0.15f, 0.18f, 1.0f);
  engine::Image& tile =
      h.kit.Panel("Tile", view, {{0.5f, 0.5f}, {0, 300}, {2500, 3300}}, Vector4(0.93f, 0.90f, 0.82f, 1.0f));
  // Lets a tap on the card fall through to the shade behind it, so that tapping the tile closes
  // the view too. The labels and icons give up their hits for the same reason.
  tile.raycastTarget = false;
  GameObject& t = tile.gameObject();
  card.title =
      &h.kit.Label("Title", t, {{0.5f, 1.0f}, {0, -220}, {2300, 260}}, "", static_cast<int>(kLarge), ink);
  GameObject& icons = h.kit.Empty("Icons", t, {{0.5f, 1.0f}, {0, -1000}, {1100, 1100}});
  // Runs up to and including kMoneyCard and adds icons in index order, so Icons[i] belongs to card
  // index i. They share one spot and start hidden.
  for (int i = 0; i <= game::CardSpawner::kMoneyCard; ++i) {
    engine::Image& icon = h.kit.Panel("Icon" + std::to_string(i), icons, {{0.5f, 0.5f}, {0, 0}, {1100, 1100}},
                                      CardColour(i), CardSprite(i));
    icon.raycastTarget = false;
    icon.gameObject().SetActive(false);
    card.Icons.push_back(&icon.gameObject());
  }
  card.shortExplanation = &h.kit.Label("Gives", t, {{0.5f, 0.5f}, {0, -250}, {2300, 300}}, "",
                                       static_cast<int>(kNormal * 0.9f), Vector4(0.55f, 0.25f, 0.10f, 1.0f));
  card.explanation = &h.kit.Label("Detail", t, {{0.5f, 0.0f}, {0, 700}, {2200, 900}}, "",
                                  static_cast<int>(kNormal * 0.8f), ink);
  card.explanation->alignment = engine::TextAnchor::UpperCenter;
  for (engine::Text* label : {card.title, card.shortExplanation, card.explanation})
    label->raycastTarget = false;
  h.kit
      .Label("Hint", view, {{0.5f, 0.5f}, {0, -1600}, {2400, 200}}, h.config.Text("tapToClose"),
             static_cast<int>(kSmall))
      .raycastTarget = false;
  view.SetActive(false);
}

// The detail view is looked up at the moment of the click, so the button may be built before
// BuildCardInfo has run, and without a view the click just makes its sound. The letter takes 70
// percent of the button's height: 100 gives a size of 70.
engine::Button& AddInfoButton(UiKit& kit, GameObject& parent, int index, Anchor at) {
  engine::Button& b = kit.TextButton("Info", parent, at, "i", static_cast<int>(at.size.y * 0.7f),
                                     Vector4(0.12f, 0.14f, 0.18f, 0.9f));
  b.gameObject().setTag("IgnoreUI");
  if (auto* img = b.gameObject().GetComponent<engine::Image>()) img->sprite = "circle";
  // The listener keeps this pointer, so it must not run after the scene is gone.
  engine::Scene* scene = &parent.scene();
  b.onClick.AddListener([scene, index] {
    if (auto* info = scene->FindObjectOfType<game::CardInfoData>()) info->SetCardInfo(index);
    if (game::AudioManager* audio = game::AudioManager::Current()) audio->Play("buttonClick");
  });
  return b;
}

}  // namespace content::hud
