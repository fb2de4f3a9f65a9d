/*
 * Assembles a complete soldier under a given root object from primitive meshes, materials and
 * settings. The root gets the gameplay components and the collider used while the soldier stands;
 * a child model holds the body parts, the skins and the guns, of which one per soldier kind is
 * built and left inactive. Ragdoll parts are built with their physics switched off. Many lists are
 * tied together by index, either by body part or by soldier kind, so the order of the tables and
 * loops is part of the contract with the soldier components. Layers pass from parent to child at
 * creation, so a parent's layer must be set first.
 */
#include "content/SoldierModel.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/camera/FindCamera.h"
#include "game/camera/HiddenBehindScenery.h"
#include "game/soldiers/AnimatorTriggers.h"
#include "game/soldiers/SoldierAnimatorController.h"
#include "game/soldiers/SoldierAttackControl.h"
#include "game/soldiers/SoldierBehaviour.h"
#include "game/soldiers/SoldierCombat.h"
#include "game/soldiers/SoldierHeadParticleController.h"
#include "game/soldiers/SoldierMovement.h"
#include "game/soldiers/SoldierRagdoll.h"
#include "game/soldiers/SoldierType.h"

namespace content {
namespace {

using engine::GameObject;
using engine::PrimitiveMesh;
using engine::Vector3;

// The layer is copied once, at creation; changing the parent's layer afterwards does not reach
// children that already exist.
GameObject& Child(GameObject& parent, const char* name, Vector3 at, Vector3 scale = Vector3(1.0f)) {
  GameObject& go = parent.scene().CreateGameObject(name, &parent.transform());
  go.transform().setLocalPosition(at);
  go.transform().setLocalScale(scale);
  go.setLayer(parent.layer());
  return go;
}

engine::MeshRenderer& Mesh(GameObject& go, PrimitiveMesh mesh, const engine::Material* m) {
  auto& r = go.AddComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.material = m;
  return r;
}

enum class PartShape { Box, Capsule, Sphere };

// Positions are relative to the model, whose origin is at the feet: the lower legs are centred at
// 0.24 and 0.42 tall, so they end at 0.03. Sizes are real dimensions, which RagdollPart converts
// into mesh scales.
struct BodyPart {
  const char* name;
  PartShape shape;
  Vector3 at, size;  // size: box extents; capsule (radius, height, -); sphere (radius, -, -)
  bool skin;         // drawn in the side's skin colour
};

// Index order fixed by the ragdoll: two boxes, eight capsules, then the head.
constexpr BodyPart kParts[] = {
    {"Hips", PartShape::Box, {0, 0.95f, 0}, {0.42f, 0.25f, 0.24f}, false},
    {"Chest", PartShape::Box, {0, 1.35f, 0}, {0.48f, 0.5f, 0.28f}, false},
    {"UpperArmL", PartShape::Capsule, {-0.33f, 1.42f, 0}, {0.07f, 0.34f, 0}, false},
    {"UpperArmR", PartShape::Capsule, {0.33f, 1.42f, 0}, {0.07f, 0.34f, 0}, false},
    {"LowerArmL", PartShape::Capsule, {-0.33f, 1.1f, 0.08f}, {0.06f, 0.32f, 0}, true},
    {"LowerArmR", PartShape::Capsule, {0.33f, 1.1f, 0.08f}, {0.06f, 0.32f, 0}, true},
    {"UpperLegL", PartShape::Capsule, {-0.12f, 0.65f, 0}, {0.09f, 0.42f, 0}, false},
    {"UpperLegR", PartShape::Capsule, {0.12f, 0.65f, 0}, {0.09f, 0.42f, 0}, false},
    {"LowerLegL", PartShape::Capsule, {-0.12f, 0.24f, 0}, {0.08f, 0.42f, 0}, false},
    {"LowerLegR", PartShape::Capsule, {0.12f, 0.24f, 0}, {0.08f, 0.42f, 0}, false},
    {"Head", PartShape::Sphere, {0, 1.82f, 0}, {0.17f, 0, 0}, true},
};

// Builds one body part as mesh, collider and rigid body. The part's scale sizes the collider as
// well as the mesh, so the two agree without separate collider settings.
GameObject& RagdollPart(GameObject& model, const BodyPart& p, int layer, float mass, float angularDrag,
                        const engine::Material* m) {
  GameObject& go = Child(model, p.name, p.at);
  go.setLayer(layer);
  switch (p.shape) {
    case PartShape::Box: {
      Mesh(go, PrimitiveMesh::Cube, m);
      go.transform().setLocalScale(p.size);
      go.AddComponent<engine::BoxCollider>().setEnabled(false);
      break;
    }
    case PartShape::Capsule: {
      Mesh(go, PrimitiveMesh::Capsule, m);
      // The capsule mesh has radius 0.5 and height 2, so the width is doubled and the height
      // halved. An upper leg of radius 0.09 and height 0.42 gets the scale 0.18, 0.21, 0.18.
      go.transform().setLocalScale(Vector3(p.size.x * 2.0f, p.size.y * 0.5f, p.size.x * 2.0f));
      go.AddComponent<engine::CapsuleCollider>().setEnabled(false);
      break;
    }
    case PartShape::Sphere: {
      Mesh(go, PrimitiveMesh::Sphere, m);
      go.transform().setLocalScale(Vector3(p.size.x * 2.0f));
      go.AddComponent<engine::SphereCollider>().setEnabled(false);
      break;
    }
  }
  auto& rb = go.AddComponent<engine::Rigidbody>();
  rb.setMass(mass);
  rb.setAngularDrag(angularDrag);
  // Kinematic and without gravity as well as disabled, so enabling the body alone does not make
  // the part drop; whoever starts the fall has to change all of these, and the collider.
  rb.setIsKinematic(true);
  rb.setUseGravity(false);
  // Out of the physics world until the soldier falls.
  rb.setEnabled(false);
  return go;
}

// The scale applies to the primitive mesh, at is the grip's place in the model, and the muzzle
// distance is in unscaled units.
struct GunShape {
  PrimitiveMesh mesh;
  Vector3 scale, at;
  float muzzle;  // distance of the muzzle ahead of the grip
};

// A name that matches none of these gets the long box at the end, the plain rifle, so a misspelt
// gun raises no error here.
GunShape GunFor(const std::string& gun) {
  if (gun == "shotgun") return {PrimitiveMesh::Cube, {0.1f, 0.12f, 0.6f}, {0.2f, 1.2f, 0.35f}, 0.35f};
  if (gun == "pistol") return {PrimitiveMesh::Cube, {0.07f, 0.12f, 0.25f}, {0.3f, 1.25f, 0.3f}, 0.18f};
  if (gun == "longrifle") return {PrimitiveMesh::Cylinder, {0.06f, 0.5f, 0.06f}, {0.2f, 1.3f, 0.45f}, 0.6f};
  if (gun == "flamer") return {PrimitiveMesh::Cylinder, {0.12f, 0.35f, 0.12f}, {0.2f, 1.15f, 0.35f}, 0.4f};
  return {PrimitiveMesh::Cube, {0.08f, 0.1f, 0.8f}, {0.2f, 1.25f, 0.35f}, 0.45f};
}

// Adds exactly one child per call, which keeps child k of the holder matched to kind k. An unknown
// shape falls through to the tank worn on the back. The skin starts hidden until a kind is chosen.
void KindSkin(GameObject& holder, const SoldierSettings::Kind& kind, const engine::Material* m) {
  GameObject* skin = nullptr;
  if (kind.skinShape == "helmet") {
    skin = &Child(holder, "Helmet", {0, 1.93f, 0}, {0.4f, 0.18f, 0.4f});
    Mesh(*skin, PrimitiveMesh::Sphere, m);
  } else if (kind.skinShape == "vest") {
    skin = &Child(holder, "Vest", {0, 1.3f, 0}, {0.56f, 0.62f, 0.36f});
    Mesh(*skin, PrimitiveMesh::Cube, m);
  } else if (kind.skinShape == "cap") {
    skin = &Child(holder, "Cap", {0, 1.98f, 0}, {0.36f, 0.06f, 0.36f});
    Mesh(*skin, PrimitiveMesh::Cylinder, m);
  } else if (kind.skinShape == "hood") {
    skin = &Child(holder, "Hood", {0, 1.86f, -0.04f}, {0.4f, 0.42f, 0.4f});
    Mesh(*skin, PrimitiveMesh::Cube, m);
  } else {
    skin = &Child(holder, "Tank", {0, 1.3f, -0.25f}, {0.26f, 0.3f, 0.26f});
    Mesh(*skin, PrimitiveMesh::Capsule, m);
  }
  skin->SetActive(false);
}

// Makes a small particle child with common defaults that callers then adjust. At 12 particles a
// second living 0.6 seconds, about 7 are alive at once, well under the cap of 24.
engine::ParticleSystem& Effect(GameObject& parent, const char* name, Vector3 at, engine::Vector4 colour,
                               bool loop, const engine::Material* m) {
  GameObject& go = Child(parent, name, at);
  auto& p = go.AddComponent<engine::ParticleSystem>();
  p.loop = loop;
  p.duration = loop ? 1.0f : 0.6f;
  p.playOnAwake = true;
  p.startLifetime = 0.6f;
  p.startSpeed = 0.6f;
  p.startSize = 0.12f;
  p.emissionRate = 12.0f;
  p.startColor = colour;
  p.shapeRadius = 0.2f;
  p.maxParticles = 24;
  p.material = m;
  return p;
}

void HealthBar(GameObject& root, game::SoldierCombat& combat, const SoldierModelParts& parts) {
  const auto& lib = *parts.materials;
  GameObject& canvasGo = Child(root, "HealthBar", {0, 2.35f, 0}, Vector3(0.01f));
  auto& canvas = canvasGo.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::RenderMode::WorldSpace;
  canvasGo.AddComponent<game::FindCamera>();  // faces the camera
  canvasGo.AddComponent<game::HiddenBehindScenery>();
  engine::RectTransform::Of(canvasGo).sizeDelta = {90.0f, 12.0f};
  GameObject& sliderGo = Child(canvasGo, "Slider", {0, 0, 0});
  engine::RectTransform::Of(sliderGo).StretchToParent();
  // A bar shows; it never takes a tap meant for the field or the buttons under it.
  auto& back = sliderGo.AddComponent<engine::Image>();
  back.color = lib.Get(parts.settings.healthBack)->color;
  back.raycastTarget = false;
  auto& slider = sliderGo.AddComponent<engine::Slider>();
  // The slider is for display, so it must not respond to input.
  slider.setInteractable(false);
  GameObject& fillGo = Child(sliderGo, "Fill", {0, 0, 0});
  auto& fillRect = engine::RectTransform::Of(fillGo);
  fillRect.StretchToParent();
  auto& fill = fillGo.AddComponent<engine::Image>();
  fill.color = lib.Get(parts.settings.healthFill)->color;
  fill.raycastTarget = false;
  // The slider shows its value by resizing this rectangle, so the fill starts stretched over the
  // whole bar to match the value 1.
  slider.fillRect = &fillRect;
  slider.SetValueWithoutNotify(1.0f);
  canvasGo.SetActive(false);  // a soldier at full health shows no bar
  combat.healthCanvas = &canvasGo;
  combat.healthSlider = &slider;
}

}  // namespace

// Expects a fresh root, since it adds components and children without checking for existing ones.
// The settings' material names are looked up in the library that comes with the parts.
void BuildSoldierModel(GameObject& root, const SoldierModelParts& parts) {
  const SoldierSettings& s = parts.settings;
  const auto& lib = *parts.materials;
  const SoldierSettings::Side& side = parts.player ? s.player : s.enemy;
  const engine::Material* body = lib.Get(side.body);
  const engine::Material* skinColour = lib.Get(side.skin);
  const engine::Material* dead = lib.Get(s.dead);
  const int layer = parts.player ? s.playerLayer : s.enemyLayer;

  root.setTag("Soldier");
  // Set before any child is made, because Child copies it.
  root.setLayer(layer);
  // First on the object: every scan looks it up on each soldier it meets.
  root.AddComponent<game::SoldierBehaviour>();
  auto& rb = root.AddComponent<engine::Rigidbody>();
  rb.setIsKinematic(true);
  rb.setUseGravity(false);
  auto& box = root.AddComponent<engine::BoxCollider>();
  box.setSize(s.bodySize);
  // Raised by half its height so that the box stands on the root's origin: a height of 2 puts the
  // centre at 1 and the box from 0 to 2.
  box.setCenter(Vector3(0.0f, s.bodySize.y * 0.5f, 0.0f));

  // The model first: the components find it as the root's first child.
  GameObject& model = Child(root, "Stickman", {0, 0, 0});
  auto& anim = model.AddComponent<engine::Animator>();
  anim.setController(parts.animator);
  model.AddComponent<game::AnimatorTriggers>();

  // Added before the parts exist because the loops below fill their lists as they go.
  auto& type = root.AddComponent<game::SoldierType>();
  auto& combat = root.AddComponent<game::SoldierCombat>();
  auto& ragdoll = root.AddComponent<game::SoldierRagdoll>();
  std::vector<engine::MeshRenderer*> limbs;
  for (const BodyPart& p : kParts) {
    GameObject& part =
        RagdollPart(model, p, s.ragdollLayer, s.partMass, s.partAngularDrag, p.skin ? skinColour : body);
    // Appended in table order, so an index here means the same body part as in kParts and in
    // limbs.
    ragdoll.ragdollgo.push_back(&part);
    // A flat slab on top of the chest, wider than the shoulders: seen from the camera above.
    if (!side.shoulderBoards.empty() && std::string_view(p.name) == "Chest")
      Mesh(Child(part, "ShoulderBoards", {0, 0.5f, 0}, {1.45f, 0.16f, 1.15f}), PrimitiveMesh::Cube,
           lib.Get(side.shoulderBoards));
    // Takes the part's own renderer, so the shoulder boards stay out of limbs and out of the
    // material lists built from it. The boards sit under the scaled chest: 1.45 * 0.48 makes them
    // about 0.70 wide, and 0.5 * 0.5 puts them 0.25 above its centre, at its top.
    limbs.push_back(part.GetComponent<engine::MeshRenderer>());
  }

  GameObject& skins = Child(model, "Skins", {0, 0, 0});
  for (const auto& kind : s.kinds) KindSkin(skins, kind, lib.Get(kind.skin));

  GameObject& guns = Child(model, "Guns", {0, 0, 0});
  // Changed before the guns are made, so they and their children take the ragdoll layer and not
  // the soldier's.
  guns.setLayer(s.ragdollLayer);
  auto& gunRb = guns.AddComponent<engine::Rigidbody>();
  gunRb.setIsKinematic(true);
  gunRb.setUseGravity(false);
  // The holder has a body and a collider of its own, both off like those of the body parts, and is
  // not in the ragdoll's list filled above.
  gunRb.setEnabled(false);
  auto& gunBox = guns.AddComponent<engine::BoxCollider>();
  gunBox.setSize(Vector3(0.15f, 0.15f, 0.7f));
  gunBox.setCenter(Vector3(0.2f, 1.25f, 0.35f));
  gunBox.setEnabled(false);
  const engine::Material* metal = lib.Get(s.gun);
  // One gun per kind in the same order, so child k of the holder is the gun of kind k, even when
  // two kinds use the same gun.
  for (size_t k = 0; k < s.kinds.size(); ++k) {
    GunShape g = GunFor(s.kinds[k].gun);
    GameObject& gun = Child(guns, s.kinds[k].gun.c_str(), g.at);
    // Points on a scaled gun are placed in unscaled units.
    const Vector3 unscale = k == 0 ? Vector3(1.0f) : Vector3(1.0f) / g.scale;
    if (k == 0) {
      // The rifle keeps its mesh on a child of its own.
      GameObject& mesh = Child(gun, "Mesh", {0, 0, 0}, g.scale);
      Mesh(mesh, g.mesh, metal);
    } else {
      // Here the object itself is scaled, so its children need the inverse. On a shotgun the
      // muzzle at 0.35 is placed at 0.35 / 0.6 = 0.583, and the gun's scale brings it back to
      // 0.35.
      gun.transform().setLocalScale(g.scale);
      Mesh(gun, g.mesh, metal);
    }
    if (s.kinds[k].gun == "flamer") {
      auto& flame = Effect(gun, "Flame", Vector3(0, 0, g.muzzle + 0.4f) * unscale, {1.0f, 0.55f, 0.1f, 0.9f},
                           true, lib.Get(s.flame));
      // Together with the lifetime of 0.35 this keeps about 21 particles alive, just under the cap
      // of 24 set in Effect. Raise the cap too if either value grows.
      flame.emissionRate = 60.0f;
      flame.startSpeed = 6.0f;
      flame.startLifetime = 0.35f;
      flame.shape = engine::ParticleShape::Cone;
      // Cancels the gun's scale, which would otherwise squash the flame.
      flame.gameObject().transform().setLocalScale(unscale);
      flame.gameObject().SetActive(false);
      auto& pilot = Effect(gun, "Pilot", Vector3(0, 0, g.muzzle) * unscale, {1.0f, 0.7f, 0.2f, 0.9f}, true,
                           lib.Get(s.flame));
      pilot.emissionRate = 6.0f;
      pilot.startSpeed = 0.2f;
      pilot.gameObject().transform().setLocalScale(unscale);
      // The order is flame, then pilot. The flame is switched off by itself, while the pilot shows
      // whenever its gun is active. There is room for one pair, so a second kind with a flamer
      // would replace it.
      combat.FirethrowerParticles = {&flame.gameObject(), &pilot.gameObject()};
    }
    // Made for every gun, with the inverse scale, so that anything attached to it keeps its true
    // size.
    Child(gun, "Muzzle", Vector3(0, 0, g.muzzle) * unscale, unscale);
    gun.SetActive(false);
  }

  // Four parallel lists with one entry per kind; an index into any of them is the kind's index.
  for (const auto& kind : s.kinds) {
    combat.damageValues.push_back(kind.damage);
    combat.defenceValues.push_back(kind.defence);
    combat.healthValues.push_back(kind.health);
    combat.attackValues.push_back(kind.attack);
  }
  combat.GunParticle = parts.muzzleFlash;
  combat.DamageParticle = parts.deathSparks;
  combat.BloodParticle = parts.blood;
  HealthBar(root, combat, parts);

  // 0 the body, 1 the kind's skin (chosen at creation), then the parts with a dead look.
  type.soldierAllMats = {limbs[1], nullptr};
  // Runs parallel to soldierAllMats, so the two must grow together. Slot 0 is the chest, limbs[1],
  // and slot 1 waits for the kind's skin.
  type.soldierAllDeadMats = {dead, dead};
  for (size_t i = 0; i < limbs.size(); ++i) {
    // The chest is already in slot 0. With eleven parts this leaves ten to append, so both lists
    // end with 12 entries.
    if (i == 1) continue;
    type.soldierAllMats.push_back(limbs[i]);
    type.soldierAllDeadMats.push_back(dead);
  }
  // The normal body look comes first, the poisoned one second.
  type.soldierPoisonMats = {body, lib.Get(s.poison)};
  type.soldierHitMats = lib.Get(s.hit);
  type.soldierSkins = &skins;
  type.soldierGuns = &guns;
  type.soldierSkinCount = static_cast<int>(s.kinds.size());
  type.soldierGunCount = static_cast<int>(s.kinds.size());

  auto& heads = root.AddComponent<game::SoldierHeadParticleController>();
  GameObject& headHolder = Child(root, "HeadEffects", {0, 2.15f, 0});
  const engine::Vector4 colours[5] = {{0.5f, 0.85f, 0.2f, 0.9f},
                                      {1.0f, 0.95f, 0.4f, 1.0f},
                                      {0.6f, 0.6f, 0.65f, 1.0f},
                                      {1.0f, 0.8f, 0.1f, 0.9f},
                                      {0.4f, 0.6f, 1.0f, 0.8f}};
  const char* names[5] = {"Poison", "Stun", "ShieldBroke", "CommanderBuff", "TrenchShield"};
  // Colour, name and HeadParticles slot share the index, so a new effect must be added at the same
  // place in both tables. The effects start inactive, so none plays until it is switched on.
  for (int i = 0; i < 5; ++i) {
    auto& p = Effect(headHolder, names[i], {0, 0, 0}, colours[i], true, nullptr);
    p.gameObject().SetActive(false);
    heads.HeadParticles[static_cast<size_t>(i)] = &p;
  }

  auto& movement = root.AddComponent<game::SoldierMovement>();
  movement.speed = s.speed;
  // The two sides walk in opposite directions along the same axis.
  movement.direction = parts.player ? 1 : -1;
  // The jump height factor goes from 0 at the first time to 1 at the second and back to 0 at the
  // third.
  movement.jumpCurve = engine::AnimationCurve(
      {{s.jumpCurveTimes[0], 0.0f}, {s.jumpCurveTimes[1], 1.0f}, {s.jumpCurveTimes[2], 0.0f}});

  auto& attack = root.AddComponent<game::SoldierAttackControl>();
  if (parts.player) {
    // Targets are the other side's soldiers and towers combined into one mask: layers 8 and 10
    // give 256 | 1024 = 1280. The alliance mask holds the own side's soldiers without its tower.
    attack.EnemyLayer = (1 << s.enemyLayer) | (1 << s.enemyTowerLayer);
    attack.AllianceLayer = 1 << s.playerLayer;
  } else {
    attack.EnemyLayer = (1 << s.playerLayer) | (1 << s.playerTowerLayer);
    attack.AllianceLayer = 1 << s.enemyLayer;
  }
  // The attack range by kind, in the same order as the combat lists.
  for (const auto& kind : s.kinds) attack.size.push_back(kind.range);

  root.AddComponent<game::SoldierAnimatorController>();
}

}  // namespace content
