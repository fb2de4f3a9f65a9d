#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace testing_support {

// A scene on a screen of a chosen size with helpers to build canvases and elements.
class UIFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Screen::SetSize(1000, 2000);
  }
  void TearDown() override {
    engine::Screen::SetSize(540, 960);
    EngineFixture::TearDown();
  }

  engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0,
                             engine::RenderMode mode = engine::RenderMode::ScreenSpaceOverlay) {
    engine::GameObject& go = scene().CreateGameObject(name);
    engine::Canvas& c = go.AddComponent<engine::Canvas>();
    c.renderMode = mode;
    c.sortingOrder = sortingOrder;
    return c;
  }

  // An image centred on `centre` (canvas units from the parent's bottom-left corner).
  engine::Image& MakeImage(const std::string& name, engine::Component& parent, engine::Vector2 centre,
                           engine::Vector2 size) {
    engine::GameObject& go = scene().CreateGameObject(name, &parent.transform());
    engine::RectTransform& rt = engine::RectTransform::Of(go);
    rt.anchorMin = rt.anchorMax = engine::Vector2(0.0f);
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    return go.AddComponent<engine::Image>();
  }
};

}  // namespace testing_support
