#include "app/SimPlayer.h"

#include "app/AutoPlayer.h"
#include "app/NovicePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/battle/InGameUI.h"

namespace app {

namespace {

// Taps the start panel once, half a second into the battle scene.
class IdlePlayer : public SimPlayer {
 public:
  void OnFrame(engine::Scene& scene, engine::InputScript& input) override {
    auto* ui = UI(scene);
    if (!ui || tapped_ || ui->currentTime < 0.5f) return;
    tapped_ = true;
    const engine::Vector2 centre(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f);
    input.Tap(engine::InputTime::Frame(engine::Time::frameCount() + 1), centre);
  }

 protected:
  // The HUD, looked up again only when the scene changes (the handle then reads empty).
  game::InGameUI* UI(engine::Scene& scene) {
    if (scene_ != &scene || !ui_) {
      scene_ = &scene;
      ui_ = scene.FindObjectOfType<game::InGameUI>();
    }
    game::InGameUI* ui = ui_.get();
    return ui && ui->gameObject().activeInHierarchy() ? ui : nullptr;
  }

 private:
  bool tapped_ = false;
  engine::Scene* scene_ = nullptr;
  engine::Ref<game::InGameUI> ui_;
};

// Spends the money on the dearest unlocked kind it can afford, soldiers before skills,
// pressing the HUD buttons (which check the money exactly as a player's press does).
class BuyerPlayer : public IdlePlayer {
 public:
  void OnFrame(engine::Scene& scene, engine::InputScript& input) override {
    IdlePlayer::OnFrame(scene, input);
    auto* ui = UI(scene);
    if (!ui || !ui->levelStarted || ui->levelFinished) return;
    if (ui->currentTime < nextBuy_) return;
    nextBuy_ = ui->currentTime + 0.5f;
    if (TryBuy(*ui, ui->soldier_CardsUIToggle, ui->soldierButtons)) return;
    if (++skillTurn_ % 4 == 0) TryBuy(*ui, ui->skill_CardsUIToggle, ui->skillButtons);
  }

 private:
  static bool TryBuy(game::InGameUI& ui, engine::Toggle* drawer, std::vector<game::InGameUI::Incremental>& buttons) {
    if (drawer && !drawer->isOn()) drawer->setIsOn(true);
    ui.UpdateIncrementalUI();
    for (int i = static_cast<int>(buttons.size()) - 1; i >= 0; --i) {
      engine::Button* b = buttons[static_cast<size_t>(i)].button;
      if (b && b->IsInteractable()) {
        b->Press();
        return true;
      }
    }
    return false;
  }

  float nextBuy_ = 0.0f;
  int skillTurn_ = 0;
};

}  // namespace

std::unique_ptr<SimPlayer> MakeSimPlayer(const std::string& name, int onlyKind) {
  if (name == "none") return std::make_unique<IdlePlayer>();
  if (name == "buyer") return std::make_unique<BuyerPlayer>();
  if (name == "auto") {
    AutoPlayer::Settings settings;
    settings.onlyKind = onlyKind;
    return std::make_unique<AutoPlayer>(settings);
  }
  if (name == "novice") return std::make_unique<NovicePlayer>();
  return nullptr;
}

}  // namespace app
