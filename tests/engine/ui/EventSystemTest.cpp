/*
 * Tests how pointer input reaches UI elements and in what order those elements are drawn. Scripted
 * taps and drags are queued for coming frames, Step plays them, and the event system finds the
 * topmost element under the pointer and passes the press, drag or click to the component that
 * handles it. The later tests look at the draw list, which orders canvases and their graphics back
 * to front, the reverse of the raycast's order.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIDrawList.h"
#include "support/UIFixture.h"

using namespace engine;

namespace {

class EventSystemTest : public testing_support::UIFixture {
 protected:
  void SetUp() override {
    UIFixture::SetUp();
    events_ = &scene().CreateGameObject("EventSystem").AddComponent<EventSystem>();
  }

  std::vector<std::string> NamesAt(Vector2 point) const {
    std::vector<std::string> names;
    for (const RaycastResult& hit : events_->RaycastAll(point)) names.push_back(hit.gameObject->name());
    return names;
  }

  // A tap on the next frame: pressed on one frame, released on the frame after.
  void TapAt(Vector2 point) {
    // Input is scheduled by frame number, and the current frame is already over, so the earliest
    // usable one is the next. The two steps then play the press frame and the release frame,
    // leaving the pointer up when the tap returns.
    int64_t next = Time::frameCount() + 1;
    inputScript().Tap(InputTime::Frame(next), point);
    Step(2);
  }

  Button& MakeButton(const std::string& name, Component& parent, Vector2 centre, int& clicks) {
    Image& image = MakeImage(name, parent, centre, {200, 100});
    Button& b = image.gameObject().AddComponent<Button>();
    // The listener holds a reference to the caller's counter, so the counter has to outlive every
    // click the button can still get.
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }

  EventSystem* events_ = nullptr;
};

TEST_F(EventSystemTest, RaycastListsOverlappingElementsTopmostFirst) {
  // Created first but sorted above the HUD.
  Canvas& popup = MakeCanvas("popup", 5);
  Canvas& hud = MakeCanvas("hud", 0);
  Image& back = MakeImage("back", hud, {500, 500}, {800, 800});
  // Positions count from the parent's lower left corner. The back image spans 100 to 900, so (400,
  // 400) inside it is (500, 500) on screen; likewise the label at (150, 150) in a dialog that
  // starts at 350. All five images therefore overlap at the tested point.
  MakeImage("child", back, {400, 400}, {100, 100});                  // over its parent
  Image& sibling = MakeImage("sibling", hud, {500, 500}, {50, 50});  // later sibling: over the back
  Image& dialog = MakeImage("dialog", popup, {500, 500}, {300, 300});
  Image& label = MakeImage("label", dialog, {150, 150}, {20, 20});
  // The tag does not take the label out of the raycast: it is still the first hit, and whoever
  // reads the hits has to look at the tag.
  label.gameObject().setTag("IgnoreUI");
  // A world-space panel sits under every overlay, whatever its sorting order.
  MakeCanvas("world", 99, RenderMode::WorldSpace);

  Vector2 point(500, 500);
  EXPECT_EQ(NamesAt(point), (std::vector<std::string>{"label", "dialog", "sibling", "child", "back"}));
  std::vector<RaycastResult> hits = events_->RaycastAll(point);
  EXPECT_TRUE(hits.front().gameObject->CompareTag("IgnoreUI"));
  EXPECT_EQ(hits.front().canvas, &popup);
  EXPECT_GT(hits[0].depth, hits[1].depth);

  dialog.gameObject().SetActive(false);  // hides its label too
  EXPECT_EQ(NamesAt(point), (std::vector<std::string>{"sibling", "child", "back"}));
  sibling.raycastTarget = false;
  EXPECT_EQ(NamesAt(point), (std::vector<std::string>{"child", "back"}));
  back.setEnabled(false);  // a disabled graphic is not hit, though its child still is
  EXPECT_EQ(NamesAt(point), (std::vector<std::string>{"child"}));
  // Disabling the canvas removes everything under it, unlike disabling the back image, which left
  // its child hittable.
  hud.setEnabled(false);
  EXPECT_TRUE(NamesAt(point).empty());
  EXPECT_TRUE(NamesAt({950, 1950}).empty());
}

TEST_F(EventSystemTest, NonInteractableButtonIgnoresClicksAndBlocksWhatIsBelow) {
  Canvas& canvas = MakeCanvas("ui");
  int underClicks = 0, clicks = 0;
  MakeButton("under", canvas, {500, 500}, underClicks);
  Button& button = MakeButton("button", canvas, {500, 500}, clicks);
  std::vector<std::string> triggers;
  button.onStateTrigger.AddListener([&](const std::string& t) { triggers.push_back(t); });

  button.setInteractable(false);
  Step();
  TapAt({500, 500});
  EXPECT_EQ(clicks, 0);
  // The disabled button still swallows the tap; it does not fall through to the button behind it.
  EXPECT_EQ(underClicks, 0);
  EXPECT_EQ(button.currentSelectionState(), SelectionState::Disabled);

  button.setInteractable(true);
  TapAt({500, 500});
  EXPECT_EQ(clicks, 1);
  // Still zero: of two buttons at the same spot, only the upper one is clicked.
  EXPECT_EQ(underClicks, 0);
  // The states an animator would be told about, for a "pop" on press.
  EXPECT_EQ(triggers, (std::vector<std::string>{"Disabled", "Normal", "Pressed", "Normal"}));
  // Press clicks from code with no pointer involved, yet it obeys the interactable flag just as a
  // tap does, so the second call below leaves the count at 2.
  button.Press();
  EXPECT_EQ(clicks, 2);
  button.setInteractable(false);
  button.Press();
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ClickIsAReleaseOverTheElementThatGotThePress) {
  Canvas& canvas = MakeCanvas("ui");
  int aClicks = 0, bClicks = 0;
  Button& a = MakeButton("a", canvas, {300, 500}, aClicks);
  MakeButton("b", canvas, {700, 500}, bClicks);
  // The caption covers the whole button and lies above it, so it is what the pointer hits; the
  // press has to climb to the parent to find a click handler.
  Text& caption = scene().CreateGameObject("caption", &a.transform()).AddComponent<Text>();
  caption.rectTransform().StretchToParent();
  Step();

  // Pressed over one button and released over the other, so neither may count a click.
  inputScript().Drag(InputTime::Frame(Time::frameCount() + 1), {300, 500}, {700, 500}, 3);
  Step(5);
  EXPECT_EQ(aClicks + bClicks, 0);
  EXPECT_EQ(events_->pressedObject(), nullptr);
  EXPECT_EQ(a.currentSelectionState(), SelectionState::Normal);  // the release still reached it

  TapAt({250, 520});  // on the caption: its button takes the click
  EXPECT_EQ(aClicks, 1);
  EXPECT_EQ(events_->pointerData().rawPointerPress, nullptr);

  TapAt({500, 1500});  // on nothing
  // The 1 is the click made through the caption; a tap on empty space adds nothing.
  EXPECT_EQ(aClicks + bClicks, 1);
}

TEST_F(EventSystemTest, SliderFollowsTheDraggedPointer) {
  Canvas& canvas = MakeCanvas("ui");
  Image& track = MakeImage("volume", canvas, {500, 500}, {400, 40});  // x from 300 to 700
  Slider& slider = track.gameObject().AddComponent<Slider>();
  slider.setMaxValue(10);
  slider.setWholeNumbers(true);
  Image& fill = MakeImage("fill", track, {0, 0}, {0, 0});
  fill.rectTransform().StretchToParent();
  slider.fillRect = &fill.rectTransform();
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  Step();

  int64_t f = Time::frameCount() + 1;
  // The track is 400 pixels wide for values 0 to 10, so one unit is 40 pixels from x = 300. The
  // press at 340 gives 1, the halfway point 460 gives 4 and the end at 580 gives 7. The last move
  // to 700 would give 10 if the slider were still being dragged.
  inputScript()
      .Move(InputTime::Frame(f), {340, 500})
      .Press(InputTime::Frame(f), {340, 500})
      .MoveAlong(InputTime::Frame(f), {340, 500}, {580, 900}, 2)  // off the track: x still counts
      .Release(InputTime::Frame(f + 3), {580, 900})
      .Move(InputTime::Frame(f + 4), {700, 500});  // after the release: no effect
  Step(5);
  EXPECT_EQ(seen, (std::vector<float>{1, 4, 7}));
  EXPECT_FLOAT_EQ(slider.value(), 7);
  // The fill shows the value by its right anchor: 7 of 10 is 0.7 of the track's width.
  EXPECT_FLOAT_EQ(fill.rectTransform().anchorMax.x, 0.7f);

  // Values are clamped to the range, so 42 becomes 10. Lowering the maximum afterwards pulls the
  // stored value down to 5 and notifies the listeners as well.
  slider.setValue(42);
  EXPECT_FLOAT_EQ(slider.value(), 10);
  slider.setMaxValue(5);
  EXPECT_FLOAT_EQ(slider.value(), 5);
  EXPECT_FLOAT_EQ(seen.back(), 5);
}

TEST_F(EventSystemTest, ToggleFlipsOnEachClickAndShowsItsCheckMark) {
  Canvas& canvas = MakeCanvas("ui");
  Image& box = MakeImage("sound", canvas, {500, 500}, {60, 60});
  Toggle& toggle = box.gameObject().AddComponent<Toggle>();
  Image& check = MakeImage("check", box, {30, 30}, {40, 40});
  // The check mark lies over the middle of the box, so without this it would be the element hit by
  // the taps.
  check.raycastTarget = false;
  toggle.graphic = &check;
  std::vector<bool> seen;
  toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  Step();

  TapAt({500, 500});
  // A toggle starts on, so the first tap turns it off and hides the check mark.
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(check.enabled());
  TapAt({510, 490});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.enabled());
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  // Changes the state without an event, so the list stays at the two entries from the taps.
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_EQ(seen.size(), 2u);
}

// A game component that only wants clicks, on a plain element.
class ClickCounter : public Component {
 public:
  int clicks = 0;
  // Position of the latest click in a run of quick ones: 1 for a single click, 2 for the second of
  // a double click.
  int lastCount = 0;
  void OnPointerClick(const PointerEventData& data) override {
    ++clicks;
    lastCount = data.clickCount;
  }
};

TEST_F(EventSystemTest, GameComponentsReceiveClicksAndCountRepeats) {
  Canvas& canvas = MakeCanvas("ui");
  Image& tile = MakeImage("tile", canvas, {500, 500}, {100, 100});
  ClickCounter& counter = tile.gameObject().AddComponent<ClickCounter>();
  Step();
  TapAt({500, 500});
  TapAt({500, 500});  // two frames later: a double click
  EXPECT_EQ(counter.clicks, 2);
  EXPECT_EQ(counter.lastCount, 2);
  // A wait of 60 frames is long enough to end the run, so the next tap counts as a first click
  // again.
  Step(60);
  TapAt({500, 500});
  EXPECT_EQ(counter.lastCount, 1);
  counter.setEnabled(false);
  TapAt({500, 500});
  // Three taps were received in all; the fourth came while the component was disabled and was not
  // delivered.
  EXPECT_EQ(counter.clicks, 3);
}

}  // namespace

namespace {

// Covers the draw order of graphics within and across canvases, and whether the sorted canvas list
// stays correct while the hierarchy changes.
class UIDrawListTest : public testing_support::UIFixture {};

TEST_F(UIDrawListTest, GivesTheRendererEachVisibleGraphicBackToFront) {
  Canvas& top = MakeCanvas("top", 1);
  Canvas& hud = MakeCanvas("hud", 0);
  hud.gameObject().AddComponent<CanvasScaler>().scaleFactor = 2.0f;
  Image& bar = MakeImage("bar", hud, {100, 50}, {100, 20});
  bar.color = Vector4(1, 0, 0, 0.5f);
  bar.type = Image::Type::Filled;
  // Overfilling is clamped, so the amount reads back as 1.
  bar.setFillAmount(1.5f);
  Image& hidden = MakeImage("hidden", hud, {10, 10}, {10, 10});
  hidden.gameObject().SetActive(false);
  Image& invisibleBlocker = MakeImage("blocker", hud, {10, 10}, {10, 10});
  invisibleBlocker.color.w = 0.0f;  // drawn as nothing, but still part of the order
  MakeImage("badge", top, {500, 500}, {10, 10});

  std::vector<UIDrawItem> items = UIDrawList::Collect(scene());
  // The inactive image is left out, while the fully transparent one stays. The badge comes last
  // although its canvas was made first, because that canvas has the higher sorting order.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].graphic, &bar);
  EXPECT_EQ(items[1].graphic, &invisibleBlocker);
  EXPECT_EQ(items[2].graphic->gameObject().name(), "badge");
  EXPECT_EQ(items[0].canvas, &hud);
  EXPECT_EQ(items[0].color, Vector4(1, 0, 0, 0.5f));
  // Centre (100, 50) and size 100x20 put the lower left corner at (50, 40) in canvas units; the
  // scale factor of 2 doubles all four numbers on screen.
  EXPECT_EQ(items[0].canvasRect, (Rect{50, 40, 100, 20}));
  EXPECT_EQ(items[0].screenRect, (Rect{100, 80, 200, 40}));
  EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f);
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].depth, static_cast<int>(i));
}

// The order a walk of the whole hierarchy gives: enabled root canvases on active objects,
// world and camera canvases before overlays, then by sorting order, then hierarchy order.
std::vector<Canvas*> WalkedOrder(const Scene& scene) {
  std::vector<Canvas*> all = scene.FindObjectsOfType<Canvas>();
  std::erase_if(all, [](Canvas* c) { return !c->enabled() || !c->isRootCanvas(); });
  auto group = [](const Canvas* c) { return c->renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0; };
  // The sort must be stable: canvases equal in group and sorting order keep the hierarchy order in
  // which the search returned them.
  std::stable_sort(all.begin(), all.end(), [&](const Canvas* a, const Canvas* b) {
    return group(a) != group(b) ? group(a) < group(b) : a->sortingOrder < b->sortingOrder;
  });
  return all;
}

TEST_F(UIDrawListTest, CanvasesComeInHierarchyOrderWhateverOrderTheyWereMadeShownOrMovedIn) {
  // Holders made first, canvases put under them later and out of order.
  GameObject& left = scene().CreateGameObject("left");
  GameObject& right = scene().CreateGameObject("right");
  std::vector<Canvas*> bars;
  for (int i = 0; i < 12; ++i) {
    // Odd holders go under left and even ones under right, so the order of creation differs from
    // the hierarchy order: 1, 3, 5 and so on come before 0, 2, 4.
    GameObject& holder = scene().CreateGameObject("holder" + std::to_string(i), &(i % 2 ? left : right).transform());
    GameObject& bar = scene().CreateGameObject("bar", &holder.transform());
    Canvas& c = bar.AddComponent<Canvas>();
    // The differing cycles of 3 and 4 mix render modes with sorting orders, so the group, the
    // order and the hierarchy position each decide some of the comparisons.
    c.renderMode = i % 3 == 0 ? RenderMode::ScreenSpaceOverlay : RenderMode::WorldSpace;
    c.sortingOrder = i % 4 == 0 ? 1 : 0;
    bars.push_back(&c);
  }
  Canvas& hud = MakeCanvas("hud");
  // Once under the hud this canvas is no longer a root, so it must not appear in the list.
  MakeCanvas("nested").transform().SetParent(&hud.transform(), false);
  Step();
  EXPECT_EQ(UIDrawList::SortedCanvases(scene()), WalkedOrder(scene()));

  // Hidden, disabled, shown again, moved, destroyed.
  bars[0]->gameObject().SetActive(false);
  bars[1]->transform().parent()->gameObject().SetActive(false);
  bars[2]->setEnabled(false);
  bars[3]->setEnabled(false);
  bars[3]->setEnabled(true);
  // Holder 4 leaves right before right is destroyed, and holder 5 leaves left before left goes
  // under the hud, so both canvases escape what happens to their old parents.
  bars[4]->transform().parent()->SetParent(&left.transform(), false);
  bars[5]->transform().parent()->SetParent(nullptr, false);
  scene().Destroy(bars[6]->gameObject());
  scene().Destroy(right);
  left.transform().SetParent(&hud.transform(), false);  // inside another canvas: no longer a root
  Step();
  EXPECT_EQ(UIDrawList::SortedCanvases(scene()), WalkedOrder(scene()));
  left.transform().SetParent(nullptr, false);
  bars[1]->transform().parent()->gameObject().SetActive(true);
  // No frame runs between the changes and this check, so the list has to be up to date at once.
  EXPECT_EQ(UIDrawList::SortedCanvases(scene()), WalkedOrder(scene()));
  // What remains is bars 1, 3, 4, 7, 9 and 11 under left, bar 5 at the top level, and the hud. The
  // even bars 0, 2, 6, 8 and 10 were destroyed, most of them along with right.
  EXPECT_EQ(UIDrawList::SortedCanvases(scene()).size(), 8u);
}

}  // namespace
