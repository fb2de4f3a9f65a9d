/*
 * Checks loading of materials from JSON, lookup by name, sharing between renderers and the
 * reporting of bad data. Tests of the real palette go through Load with the shipped content file,
 * while the error tests feed short inline texts to Parse, with a made-up file name that the
 * messages must repeat. Find is used where the name is expected to exist; Get is the lookup that
 * warns and substitutes a material.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"
#include "support/ContentDir.h"

using namespace engine;

namespace {

std::string DataFile(const std::string& name) { return testing_support::ContentDir() + "/" + name; }

class MaterialLibraryTest : public testing_support::EngineFixture {};

TEST_F(MaterialLibraryTest, PaletteHasEveryMaterialTheGameNamesAndSidesReadApart) {
  auto lib = MaterialLibrary::Load(DataFile("materials.json"));
  for (const char* name : {"ground", "grass", "dirt", "trench", "tower_player", "tower_enemy", "soldier_body_player",
                           "soldier_skin_player", "soldier_body_enemy", "soldier_skin_enemy", "dead", "poison",
                           "hit_flash", "flag", "ui_neutral"})
    EXPECT_NE(lib->Find(name), nullptr) << name;

  // Blue against orange survives the common colour-vision deficiencies; each side keeps to its family.
  for (const char* name : {"tower_player", "soldier_body_player", "flag_player"}) {
    Vector4 c = lib->Find(name)->color;
    // x, y and z are red, green and blue within 0..1, so blue must lead red by about 77 of 255
    // steps.
    EXPECT_GT(c.z, c.x + 0.3f) << name;
  }
  for (const char* name : {"tower_enemy", "soldier_body_enemy", "flag_enemy"}) {
    Vector4 c = lib->Find(name)->color;
    EXPECT_GT(c.x, c.z + 0.4f) << name;
    // Red above green as well as blue keeps the enemy colours from drifting into yellow or green.
    EXPECT_GT(c.x, c.y) << name;
  }
  EXPECT_TRUE(lib->Find("poison")->transparent);
  EXPECT_TRUE(lib->Find("hit_flash")->hasEmission());
}

TEST_F(MaterialLibraryTest, RenderersShareTheLibrarysMaterialsAndSwapThem) {
  auto lib = MaterialLibrary::Load(DataFile("materials.json"));
  EXPECT_EQ(MaterialLibrary::Load(DataFile("materials.json")), lib);  // cached, so pointers stay shared
  GameObject& a = scene().CreateGameObject("a");
  GameObject& b = scene().CreateGameObject("b");
  MeshRenderer& ra = a.AddComponent<MeshRenderer>();
  MeshRenderer& rb = b.AddComponent<MeshRenderer>();
  ra.material = rb.material = lib->Find("soldier_body_player");
  EXPECT_EQ(ra.material, rb.material);
  // Only the pointer held by ra changes, so rb, which shared the material until now, keeps it.
  ra.material = lib->Find("hit_flash");
  EXPECT_EQ(ra.material->name, "hit_flash");
  EXPECT_EQ(rb.material->name, "soldier_body_player");

  for (PrimitiveMesh m : {PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Capsule, PrimitiveMesh::Cylinder,
                          PrimitiveMesh::Plane, PrimitiveMesh::Quad})
    EXPECT_EQ(PrimitiveMeshFromName(PrimitiveMeshName(m)), m);
  // An unknown name gives an empty result, not a fallback shape.
  EXPECT_FALSE(PrimitiveMeshFromName("teapot"));
}

TEST_F(MaterialLibraryTest, MissingMaterialIsLoggedOnceAndDrawnLoud) {
  auto lib = MaterialLibrary::Parse(R"({"materials": [{"name": "a", "color": "#102030"}]})", "m.json");
  int warnings = 0;
  // The lambda captures nothing, so the counter reaches it through the void pointer; the
  // comparison adds 1 for a warning and 0 for other levels.
  Log::SetSink([](LogLevel level, std::string_view, void* n) { *static_cast<int*>(n) += level == LogLevel::Warning; },
               &warnings);
  const Material* m = lib->Get("nope");
  lib->Get("nope");
  // The counter is a local variable, so the sink must be removed before the test returns.
  Log::SetSink(nullptr, nullptr);
  EXPECT_EQ(warnings, 1);
  // Opaque magenta stands in for the missing material, so the caller gets something to draw
  // instead of null.
  EXPECT_EQ(m->color, Vector4(1, 0, 1, 1));
  // The middle pair of #102030 is green: 0x20 is 32, and 32 / 255 is about 0.125.
  EXPECT_NEAR(lib->Get("a")->color.y, 0x20 / 255.0f, 1e-6f);
}

TEST_F(MaterialLibraryTest, LoadErrorsNameTheFileAndField) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each text breaks one rule, and its message gives the path to the offending field. Indices
  // count from zero, so the repeated name is reported at materials[1] and the third colour
  // component at color[2].
  const Case cases[] = {
      {R"({"mats": []})", "m.json: mats: unknown field"},
      {R"({})", "m.json: materials: missing"},
      {R"({"materials": [{"name": "a"}]})", "m.json: materials[0].color: missing"},
      {R"({"materials": [{"name": "a", "color": "#12345"}]})", "m.json: materials[0].color: expected \"#RRGGBB\""},
      {R"({"materials": [{"name": "a", "color": "#12345G"}]})", "m.json: materials[0].color: expected"},
      {R"({"materials": [{"name": "a", "color": [1, 0.5, 2]}]})", "m.json: materials[0].color[2]: must lie within 0..1"},
      {R"({"materials": [{"name": "a", "color": "#FFFFFF"}, {"name": "a", "color": "#000000"}]})",
       "m.json: materials[1].name: a second material named \"a\""},
      {R"({"materials": [{"name": "a", "color": "#FFFFFF", "colour": "#000000"}]})",
       "m.json: materials[0].colour: unknown field"},
      {R"({"materials": [{"name": "a", "color": "#FFFFFF80"}]})", "m.json: materials[0].color: has alpha below 1"},
      {R"({"materials": [{"name": "a", "color": "#FFFFFF", "unlit": "yes"}]})",
       "m.json: materials[0].unlit: expected true or false"},
      {R"({"materials": [)", "m.json: not valid JSON"},
  };
  for (const Case& c : cases) {
    try {
      MaterialLibrary::Parse(c.json, "m.json");
      // Reached only when Parse did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const DataError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr(c.message));
    }
  }
  try {
    MaterialLibrary::Load(DataFile("no_such_materials.json"));
    ADD_FAILURE() << "loaded a missing file";
  } catch (const DataError& e) {
    // The match starts at the file name because the directory before it depends on where the
    // content lies.
    EXPECT_THAT(e.what(), testing::HasSubstr("no_such_materials.json: cannot open the file"));
  }
}

}  // namespace
