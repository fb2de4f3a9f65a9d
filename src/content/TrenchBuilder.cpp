/*
 * Builds the field's trenches from trenches.json and the layout, and supplies the hold canvas and
 * target flag that the towers use too. BuildTrenches loads one TrenchLook and passes it to
 * BuildTrench for each trench in the layout, then lays the field floor. Each trench gets a trigger
 * volume, plain boxes for its shape, three order buttons, a canvas and a flag. Presses reach
 * TrenchesControl through listeners, which test a Ref to it before calling.
 */
#include "content/TrenchBuilder.h"

#include <memory>

#include "content/FieldFloor.h"
#include "content/SoldierTemplates.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/JsonField.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/battlefield/TrenchManager.h"
#include "game/battlefield/TrenchesAnimatorController.h"
#include "game/battlefield/TrenchesControl.h"
#include "game/camera/ButtonController.h"
#include "game/camera/FindCamera.h"
#include "game/camera/HiddenBehindScenery.h"

namespace content {

namespace {

constexpr int kTrenchLayer = 11;

struct TrenchLook {
  engine::Vector3 volume{13.0f, 3.0f, 4.0f};
  const engine::Material* ditch = nullptr;
  const engine::Material* wall = nullptr;
  const engine::Material* sandbag = nullptr;
  // ditchDepth is measured along z, from lip to lip, and not downwards: the visible ditch is a
  // thin slab on the ground.
  float ditchDepth = 3.0f, sandbagHeight = 0.4f;
  float buttonX = 7.4f, buttonSize = 0.7f, buttonSpacing = 0.9f;
  const engine::Material* button = nullptr;
  const engine::Material* passOff = nullptr;
  const engine::Material* passOn = nullptr;
  HoldCanvasLook canvas;
  FlagLook flag;
  // One controller, parsed once and given to every order button of every trench.
  std::shared_ptr<const engine::AnimatorController> buttonAnimator;
};
TrenchLook LoadLook(const std::string& dataDir) {
  const std::string file = dataDir + "/trenches.json";
  nlohmann::json doc = engine::JsonField::ReadFile(file);
  engine::JsonField root(doc, file);
  root.AllowOnly({"volume", "look", "buttons", "holdCanvas", "flag", "buttonAnimator"});
  auto materials = engine::MaterialLibrary::Load(dataDir + "/materials.json");
  // Fails on the field that holds an unknown name, so the look never carries a null material.
  auto material = [&](const engine::JsonField& f) {
    const engine::Material* m = materials->Find(f.String());
    if (!m) f.Fail("names no material in materials.json");
    return m;
  };

  TrenchLook look;
  engine::JsonField volume = root["volume"];
  volume.AllowOnly({"width", "height", "depth"});
  look.volume = {volume["width"].NumberIn(0.1f, 200.0f), volume["height"].NumberIn(0.1f, 100.0f),
                 volume["depth"].NumberIn(0.1f, 100.0f)};

  engine::JsonField l = root["look"];
  l.AllowOnly({"ditch", "wall", "sandbag", "ditchDepth", "sandbagHeight"});
  look.ditch = material(l["ditch"]);
  look.wall = material(l["wall"]);
  look.sandbag = material(l["sandbag"]);
  look.ditchDepth = l["ditchDepth"].NumberIn(0.01f, 100.0f);
  look.sandbagHeight = l["sandbagHeight"].NumberIn(0.01f, 10.0f);

  engine::JsonField b = root["buttons"];
  b.AllowOnly({"x", "size", "spacing", "material", "passMaterials"});
  look.buttonX = b["x"].NumberIn(-200.0f, 200.0f);
  look.buttonSize = b["size"].NumberIn(0.01f, 20.0f);
  look.buttonSpacing = b["spacing"].NumberIn(0.01f, 20.0f);
  look.button = material(b["material"]);
  engine::JsonField pass = b["passMaterials"];
  // The position in the list carries the meaning: index 0 is pass off and index 1 is pass on.
  if (pass.Size() != 2) pass.Fail("must list two materials: pass off, pass on");
  look.passOff = material(pass.At(0));
  look.passOn = material(pass.At(1));

  engine::JsonField c = root["holdCanvas"];
  c.AllowOnly({"height", "width", "barHeight", "scale", "back", "fill"});
  // Filled by position, so this order must stay that of the fields in HoldCanvasLook.
  look.canvas = {c["height"].NumberIn(-100.0f, 100.0f), c["width"].NumberIn(1.0f, 4000.0f),
                 c["barHeight"].NumberIn(1.0f, 4000.0f),  c["scale"].NumberIn(0.0001f, 10.0f),
                 c["back"].Colour(),                     c["fill"].Colour()};

  engine::JsonField f = root["flag"];
  f.AllowOnly({"height", "material", "pole"});
  look.flag = {f["height"].NumberIn(0.01f, 100.0f), material(f["material"]), material(f["pole"])};

  // The controller is written inside trenches.json instead of in a file of its own, so its part of
  // the document is turned back into text for the parser. The second argument is a label naming
  // the file and key.
  look.buttonAnimator =
      engine::AnimatorController::Parse(root["buttonAnimator"].json().dump(), file + ": buttonAnimator");
  return look;
}

// Adds a box that is only seen: it has a renderer but no collider. The position is the box's
// centre in the parent's space, so callers add half the height to rest it on the ground.
engine::GameObject& Box(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                        const engine::Material* material, engine::Vector3 position, engine::Vector3 size) {
  engine::GameObject& go = scene.CreateGameObject(name, &parent.transform());
  go.transform().setLocalPosition(position);
  go.transform().setLocalScale(size);
  auto& mesh = go.AddComponent<engine::MeshRenderer>();
  mesh.material = material;
  return go;
}

// Makes the part of a button that can be pressed, without a look or a listener; BuildTrench adds
// both. The size goes to the collider and not to the transform, so a child box keeps the size it
// is given. A button of 0.7 has its centre at 0.35 and so stands on the ground.
engine::Animator& OrderButton(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                              const TrenchLook& look, float z) {
  engine::GameObject& go = scene.CreateGameObject(name, &parent.transform());
  go.transform().setLocalPosition({0.0f, look.buttonSize * 0.5f, z});
  auto& collider = go.AddComponent<engine::BoxCollider>();
  collider.setSize(engine::Vector3(look.buttonSize));
  auto& animator = go.AddComponent<engine::Animator>();
  animator.setController(look.buttonAnimator);
  go.AddComponent<game::ButtonController>();
  return animator;
}

// Wires one trench together. The control component is created first because the listeners, the
// animators and the canvas are all attached to it afterwards.
void BuildTrench(engine::Scene& scene, engine::GameObject& manager, const TrenchLook& look,
                 const BattlefieldLayout::Trench& t, int index) {
  engine::GameObject& go = scene.CreateGameObject("Trench" + std::to_string(index), &manager.transform());
  go.transform().setLocalPosition({0.0f, 0.0f, t.z});
  go.setTag("Trenches");
  go.setLayer(kTrenchLayer);
  auto& volume = go.AddComponent<engine::BoxCollider>();
  volume.setSize(look.volume);
  // A trigger notices what enters the volume without blocking it, so soldiers can walk into the
  // trench.
  volume.setIsTrigger(true);

  auto& trench = go.AddComponent<game::TrenchesControl>();
  trench.trenchesOwnerPlayer = t.playerOwned;
  trench.pass = t.pass;
  go.AddComponent<game::TrenchesAnimatorController>();
  auto& press = go.AddComponent<game::ButtonController>();
  // Shared by all four listeners below; each tests it first, so a press that comes after the
  // control is gone does nothing.
  engine::Ref<game::TrenchesControl> self(&trench);
  press.pressEvent.AddListener([self] {
    if (self) self->ClickTrench();
  });

  // The ditch, its walls and a sandbag line on each lip.
  float w = look.volume.x, d = look.ditchDepth;
  // The slabs differ in height so that their tops do not coincide where they overlap: the ditch
  // ends at 0.04 and the walls at 0.06.
  Box(scene, "Ditch", go, look.ditch, {0.0f, 0.02f, 0.0f}, {w, 0.04f, d});
  Box(scene, "WallNear", go, look.wall, {0.0f, 0.03f, -d * 0.5f}, {w, 0.06f, 0.2f});
  Box(scene, "WallFar", go, look.wall, {0.0f, 0.03f, d * 0.5f}, {w, 0.06f, 0.2f});
  float bag = look.sandbagHeight;
  // The bags lie outside the walls' centre lines. With a ditchDepth of 3 the near lip is at -1.5
  // and the bags run from -2.05 to -1.55.
  Box(scene, "SandbagsNear", go, look.sandbag, {0.0f, bag * 0.5f, -d * 0.5f - 0.3f}, {w, bag, 0.5f});
  Box(scene, "SandbagsFar", go, look.sandbag, {0.0f, bag * 0.5f, d * 0.5f + 0.3f}, {w, bag, 0.5f});

  // Order buttons at the field's edge: up toward the enemy, down toward the player.
  engine::GameObject& buttons = scene.CreateGameObject("Buttons", &go.transform());
  // Button positions are relative to this object. With a spacing of 0.9 they sit at z 0.9, 0 and
  // -0.9, and a size of 0.7 then leaves gaps of 0.2 between them.
  buttons.transform().setLocalPosition({look.buttonX, 0.0f, 0.0f});
  engine::Animator& up = OrderButton(scene, "UpButton", buttons, look, look.buttonSpacing);
  engine::Animator& down = OrderButton(scene, "DownButton", buttons, look, -look.buttonSpacing);
  engine::Animator& toggle = OrderButton(scene, "PassToggle", buttons, look, 0.0f);
  for (engine::Animator* a : {&up, &down})
    Box(scene, "Look", a->gameObject(), look.button, {0.0f, 0.0f, 0.0f}, engine::Vector3(look.buttonSize));
  // The toggle starts with the material for the trench's own pass state. The animator's flag on
  // the next statement takes the same value, so look and animation agree from the start.
  Box(scene, "Look", toggle.gameObject(), t.pass ? look.passOn : look.passOff, {0.0f, 0.0f, 0.0f},
      engine::Vector3(look.buttonSize));
  toggle.SetBool("Toggle", t.pass);
  engine::GameObject* upObj = &up.gameObject();
  engine::GameObject* downObj = &down.gameObject();
  engine::GameObject* toggleObj = &toggle.gameObject();
  upObj->GetComponent<game::ButtonController>()->pressEvent.AddListener([self] {
    if (self) self->UpButtonEvent();
  });
  downObj->GetComponent<game::ButtonController>()->pressEvent.AddListener([self] {
    if (self) self->DownButtonEvent();
  });
  toggleObj->GetComponent<game::ButtonController>()->pressEvent.AddListener([self] {
    if (self) self->PassButtonEvent();
  });
  // The order is up, down, toggle; code that indexes this list depends on it.
  trench.ButtonAnimators = {&up, &down, &toggle};
  // Off before on, so the pass flag taken as 0 or 1 picks the right material.
  trench.ButtonMats = {look.passOff, look.passOn};

  engine::GameObject* canvas = nullptr;
  trench.FlagSlider = &BuildHoldCanvas(scene, go, look.canvas, {0.0f, look.canvas.height, 0.0f}, canvas);
  trench.trenchesCanvas = canvas;
  // Last child: the target flag.
  BuildTargetFlag(scene, go, look.flag, {-look.volume.x * 0.5f + 0.5f, 0.0f, 0.0f});
}

}  // namespace

// Creates a world-space bar and returns its slider, with the canvas object handed back through the
// last parameter so the caller can show it later. Position and scale are local, so a parent with a
// scale of its own must be compensated by the caller, as the tower builder does.
engine::Slider& BuildHoldCanvas(engine::Scene& scene, engine::GameObject& parent, const HoldCanvasLook& look,
                                engine::Vector3 localPosition, engine::GameObject*& canvasObject) {
  engine::GameObject& go = scene.CreateGameObject("HoldCanvas", &parent.transform());
  go.transform().setLocalPosition(localPosition);
  // Converts canvas units to world units: a width of 200 at a scale of 0.01 is 2 units wide.
  go.transform().setLocalScale(engine::Vector3(look.scale));
  auto& canvas = go.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::WorldSpace;
  go.AddComponent<game::FindCamera>();  // faces the camera
  go.AddComponent<game::HiddenBehindScenery>();
  engine::RectTransform& rect = engine::RectTransform::Of(go);
  rect.sizeDelta = {look.width, look.barHeight};

  engine::GameObject& back = scene.CreateGameObject("Back", &go.transform());
  engine::RectTransform& backRect = engine::RectTransform::Of(back);
  // Anchors at opposite corners with a zero sizeDelta stretch the background over the whole
  // canvas, whatever its size.
  backRect.anchorMin = {0.0f, 0.0f};
  backRect.anchorMax = {1.0f, 1.0f};
  backRect.sizeDelta = {0.0f, 0.0f};
  auto& backImage = back.AddComponent<engine::Image>();
  backImage.color = look.back;
  // Neither image takes rays, so the bar does not catch presses meant for what lies behind it.
  backImage.raycastTarget = false;

  engine::GameObject& fill = scene.CreateGameObject("Fill", &go.transform());
  engine::RectTransform& fillRect = engine::RectTransform::Of(fill);
  fillRect.sizeDelta = {0.0f, 0.0f};
  auto& fillImage = fill.AddComponent<engine::Image>();
  fillImage.color = look.fill;
  fillImage.raycastTarget = false;

  // A display, not a control: it must not take the press that is loading it.
  auto& slider = go.AddComponent<engine::Slider>();
  slider.setInteractable(false);
  // Ties the fill image to the slider's value. The value is then set without notifying, so
  // building a bar sets off no change event.
  slider.fillRect = &fillRect;
  slider.SetValueWithoutNotify(0.0f);
  canvasObject = &go;
  // Starts hidden, so the caller must keep the object it gets back in order to show the bar.
  go.SetActive(false);
  return slider;
}

// Builds a hidden flag whose pole stands on the given position. Callers create it after everything
// else under the parent, which keeps it the last child.
engine::GameObject& BuildTargetFlag(engine::Scene& scene, engine::GameObject& parent, const FlagLook& look,
                                    engine::Vector3 localPosition) {
  engine::GameObject& flag = scene.CreateGameObject("Flag", &parent.transform());
  flag.transform().setLocalPosition(localPosition);
  Box(scene, "Pole", flag, look.pole, {0.0f, look.height * 0.5f, 0.0f}, {0.08f, look.height, 0.08f});
  // The cloth begins just beside the pole and ends slightly below its top: for a height of 2 it
  // spans x 0.05 to 0.85 and y 1.45 to 1.95.
  Box(scene, "Cloth", flag, look.cloth, {0.45f, look.height - 0.3f, 0.0f}, {0.8f, 0.5f, 0.04f});
  flag.SetActive(false);
  return flag;
}

// Runs the full load for its checks and drops the result. It also needs materials.json, since the
// names are looked up there.
void CheckTrenchLook(const std::string& dataDir) { (void)LoadLook(dataDir); }

engine::GameObject& BuildTrenches(engine::Scene& scene, const BattlefieldLayout& layout,
                                  const std::string& dataDir) {
  // Loaded before the build begins, so a fault in trenches.json is reported before any trench
  // object exists.
  TrenchLook look = LoadLook(dataDir);
  scene.BeginBuild();
  engine::GameObject& root = scene.CreateGameObject("Trenches");
  root.AddComponent<game::TrenchManager>();
  // Keeps the layout's order: the trench at index 0 becomes Trench0 and the first child of the
  // manager. An empty layout gives a manager without trenches, and the floor is still built.
  for (size_t i = 0; i < layout.trenches.size(); ++i)
    BuildTrench(scene, root, look, layout.trenches[i], static_cast<int>(i));
  // The fallen lie on the field or in a ditch, not under it.
  BuildFieldFloor(scene, layout, look.volume.x, look.ditchDepth,
                  LoadSoldierSettings(dataDir + "/soldiers.json").groundLayer);
  scene.EndBuild();
  return root;
}

}  // namespace content
