/*
 * Draws a live inspector over the running scene, rebuilt from the scene's current state on each
 * call while it is open. Draw shows the statistics and time controls, then Tree walks the
 * hierarchy and records a click in selected_, which Details reads in the same frame to show the
 * object and its components. Edits go straight into the scene objects. An ImGui frame must already
 * have begun.
 */
#include "platform/render/DevPanel.h"

#include <cxxabi.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/render/SceneRenderer.h"

namespace platform {

namespace {
std::string TypeName(const engine::Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. The returned
  // string copies the text before that buffer goes; on failure the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? name.get() : mangled;
}
}  // namespace

void DevPanel::Draw(engine::Scene& scene, double frameMilliseconds, const SceneDrawStats& stats) {
  if (!open) return;
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(380, 560), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.88f);
  // Begin returns false when the window is collapsed, yet End must still be called. Passing `open`
  // lets the window's close button clear the flag.
  if (!ImGui::Begin("Developer panel (F1)", &open)) {
    ImGui::End();
    return;
  }
  ImGui::SetWindowFontScale(0.36f);  // the HUD font is large; the developer panel wants small print
  ImGui::Text("Scene %d \"%s\", %zu objects", scene.buildIndex(), scene.name().c_str(), scene.objectCount());
  // 16.67 ms reads as 60 fps; a zero frame time shows 0 instead of dividing by it.
  ImGui::Text("Frame %.2f ms (%.0f fps)", frameMilliseconds, frameMilliseconds > 0 ? 1000.0 / frameMilliseconds : 0.0);
  ImGui::Text("draws %d  meshes %d  particles %d", stats.drawCalls, stats.meshes, stats.particles);
  ImGui::Text("triangles %d", stats.triangles);
  ImGui::Text("posed models %d (%d low)  out of view %d", stats.soldiers, stats.lowSoldiers, stats.culled);
  ImGui::Text("shadow casters %d%s", stats.shadowCasters,
              stats.shadowCasters > 0 && !stats.shadowMapDrawn ? " (map kept)" : "");
  float scale = engine::Time::timeScale();
  // The game's rule: the physics step follows the time scale.
  if (ImGui::SliderFloat("time scale", &scale, 0.0f, 3.0f, "%.2f")) {
    engine::Time::setTimeScale(scale);
    // At normal speed the step is 0.02 s; a scale of 0.5 makes it 0.01 s.
    engine::Time::setFixedDeltaTime(scale * 0.02f);
  }
  ImGui::Text("game time %.2f s, frame %lld", engine::Time::time(),
              static_cast<long long>(engine::Time::frameCount()));
  if (!contentDirectory.empty()) ImGui::TextWrapped("content %s", contentDirectory.c_str());
  ImGui::Separator();
  if (ImGui::BeginChild("hierarchy", ImVec2(0, 200), true)) {
    for (engine::GameObject* root : scene.roots()) Tree(*root);
  }
  ImGui::EndChild();
  // With nothing selected the reference yields null and the panel ends after the hierarchy.
  if (engine::GameObject* go = selected_.get()) Details(*go);
  ImGui::End();
}

void DevPanel::Tree(engine::GameObject& go) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (go.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.get() == &go) flags |= ImGuiTreeNodeFlags_Selected;
  if (!go.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
  // The object's address serves as the ImGui ID, so objects sharing a name keep separate open
  // states. The grey of an inactive object is popped right after its own row, and each child
  // decides its own colour.
  bool opened = ImGui::TreeNodeEx(static_cast<void*>(&go), flags, "%s", go.name().c_str());
  if (!go.activeInHierarchy()) ImGui::PopStyleColor();
  // This asks about the last item drawn, so it must follow the tree node directly. Clicking the
  // arrow only folds or unfolds the row; clicking elsewhere on it selects.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = engine::Ref<engine::GameObject>(&go);
  if (opened) {
    for (engine::Transform* child : go.transform().children()) Tree(child->gameObject());
    ImGui::TreePop();
  }
}

void DevPanel::Details(engine::GameObject& go) {
  ImGui::Text("%s  tag \"%s\"  layer %d", go.name().c_str(), go.tag().c_str(), go.layer());
  bool active = go.activeSelf();
  if (ImGui::Checkbox("active", &active)) go.SetActive(active);
  engine::Transform& t = go.transform();
  // The widgets edit local copies, three floats in a row from x, and a setter runs only on a
  // change. An untouched rotation is therefore not rebuilt from its Euler angles each frame.
  engine::Vector3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
  if (ImGui::DragFloat3("position", &p.x, 0.05f)) t.setLocalPosition(p);
  if (ImGui::DragFloat3("rotation", &e.x, 0.5f)) t.setLocalEulerAngles(e);
  if (ImGui::DragFloat3("scale", &s.x, 0.01f)) t.setLocalScale(s);
  for (const auto& c : go.components()) {
    // Components of one type share a header label, and each has an "enabled" checkbox, so without
    // an ID per component their widgets would clash.
    ImGui::PushID(c.get());
    if (ImGui::CollapsingHeader(TypeName(*c).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) ComponentFields(*c);
    ImGui::PopID();
  }
}

void DevPanel::ComponentFields(engine::Component& c) {
  bool on = c.enabled();
  if (ImGui::Checkbox("enabled", &on)) c.setEnabled(on);
  // The first matching type wins, and a component that matches none shows just its checkbox. The
  // camera's field of view and the image's colour are edited in place through pointers to their
  // fields.
  if (auto* r = dynamic_cast<engine::MeshRenderer*>(&c)) {
    ImGui::Text("mesh %s, material %s", std::string(engine::PrimitiveMeshName(r->mesh)).c_str(),
                r->material ? r->material->name.c_str() : "(none)");
  } else if (auto* a = dynamic_cast<engine::Animator*>(&c)) {
    ImGui::Text("state %s at %.2f%s", a->currentStateName().c_str(), a->normalizedTime(),
                a->isInTransition() ? " (blending)" : "");
  } else if (auto* cam = dynamic_cast<engine::Camera*>(&c)) {
    ImGui::DragFloat("field of view", &cam->fieldOfView, 0.2f, 10.0f, 120.0f);
    ImGui::Text("main %s, depth %d", cam->isMainCamera ? "yes" : "no", cam->depth);
  } else if (auto* rb = dynamic_cast<engine::Rigidbody*>(&c)) {
    ImGui::Text("kinematic %s", rb->isKinematic() ? "yes" : "no");
  } else if (auto* ps = dynamic_cast<engine::ParticleSystem*>(&c)) {
    ImGui::Text("playing %s, %d particles", ps->isPlaying() ? "yes" : "no", ps->particleCount());
  } else if (auto* text = dynamic_cast<engine::Text*>(&c)) {
    ImGui::TextWrapped("\"%s\" size %d", text->text.c_str(), text->fontSize);
  } else if (auto* image = dynamic_cast<engine::Image*>(&c)) {
    ImGui::ColorEdit4("color", &image->color.x);
    ImGui::Text("sprite \"%s\" fill %.2f", image->sprite.c_str(), image->fillAmount());
  } else if (auto* button = dynamic_cast<engine::Button*>(&c)) {
    ImGui::Text("interactable %s", button->interactable() ? "yes" : "no");
    if (ImGui::Button("press")) button->Press();
  }
}

}  // namespace platform
