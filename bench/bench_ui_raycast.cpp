// Ray casting the pointer through a menu-sized UI, and gathering its draw list.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

namespace {

using namespace engine;

// `panels` panels of ten labelled buttons: three graphics deep, two per button.
struct Menu {
  // Builds the whole hierarchy up front: canvas, then panels, then buttons, then labels. Each
  // panel holds 1 + 10 * 2 = 21 graphics, so the runs with 1 and 10 panels work on 21 and 210.
  explicit Menu(int panels) {
    Screen::SetSize(1080, 1920);
    GameObject& root = scene.CreateGameObject("canvas");
    root.AddComponent<Canvas>();
    CanvasScaler& scaler = root.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Both screen sides are 0.75 of the reference (1080 / 1440 and 1920 / 2560), so width and
    // height agree on the scale.
    scaler.referenceResolution = Vector2(1440, 2560);
    for (int p = 0; p < panels; ++p) {
      GameObject& panel = scene.CreateGameObject("panel", &root.transform());
      panel.AddComponent<Image>().rectTransform().StretchToParent();
      for (int b = 0; b < 10; ++b) {
        GameObject& button = scene.CreateGameObject("button", &panel.transform());
        RectTransform& rt = button.AddComponent<Image>().rectTransform();
        // Offsets run from -1000 to 800 in steps of 200. At a height of 150 this leaves gaps of
        // 50, so buttons of one panel never overlap.
        rt.anchoredPosition = Vector2(0, 200.0f * (b - 5));
        rt.sizeDelta = Vector2(600, 150);
        button.AddComponent<Button>();
        GameObject& label = scene.CreateGameObject("label", &button.transform());
        label.AddComponent<Text>().rectTransform().StretchToParent();
      }
    }
    events = &scene.CreateGameObject("events").AddComponent<EventSystem>();
  }
  Scene scene;
  EventSystem* events = nullptr;
};

void BM_RaycastAll(benchmark::State& state) {
  Menu menu(static_cast<int>(state.range(0)));
  // The point is the centre of the 1080 x 1920 screen. The panels are stretched over the same
  // parent, so they stack up there and more of them means more hits.
  for (auto _ : state) benchmark::DoNotOptimize(menu.events->RaycastAll(Vector2(540, 960)));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaycastAll)->Arg(1)->Arg(10);

void BM_CollectDrawList(benchmark::State& state) {
  Menu menu(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(UIDrawList::Collect(menu.scene));
  // One item is one complete list, not one graphic, so rates for different panel counts are not
  // per element.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CollectDrawList)->Arg(1)->Arg(10);

}  // namespace
