/*
 * Checks the built-in primitive meshes and the render settings as plain data, with no window
 * opened. One test builds each mesh at three levels of detail and tests its vertices, winding and
 * size. The other loads the game's render.json, then feeds Parse small bad documents and expects
 * each error to name both the field and the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/DataError.h"
#include "platform/render/DemoScene.h"
#include "platform/render/PrimitiveGeometry.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

namespace {

TEST(PrimitiveGeometryTest, EveryPrimitiveHasTheDocumentedSizeAndOutwardUnitNormals) {
  struct Case {
    PrimitiveMesh mesh;
    // A zero marks a flat shape: the plane is 10 by 10 in x and z with no height, the quad 1 by 1
    // in x and y.
    Vector3 extent;  // half sizes
    // Only a closed shape has an inside, so only there does the sign of position dot normal mean
    // anything.
    bool closed;
  } cases[] = {{PrimitiveMesh::Cube, {0.5f, 0.5f, 0.5f}, true},     {PrimitiveMesh::Sphere, {0.5f, 0.5f, 0.5f}, true},
               {PrimitiveMesh::Capsule, {0.5f, 1.0f, 0.5f}, true},  {PrimitiveMesh::Cylinder, {0.5f, 1.0f, 0.5f}, true},
               {PrimitiveMesh::Plane, {5.0f, 0.0f, 5.0f}, false},   {PrimitiveMesh::Quad, {0.5f, 0.5f, 0.0f}, false}};
  using platform::MeshDetail;
  for (const Case& c : cases) for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse, MeshDetail::Low}) {
    SCOPED_TRACE(std::string(PrimitiveMeshName(c.mesh)) + " detail " + std::to_string(static_cast<int>(detail)));
    platform::MeshData m = platform::BuildPrimitive(c.mesh, detail);
    // With no indices the triangle checks below would pass without testing anything.
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Starts far beyond any expected position, so the first vertex replaces both bounds.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      // Convex shapes around the origin: normals never point inward.
      if (c.closed) EXPECT_GE(glm::dot(v.position, v.normal), -1e-4f);
    }
    // Must stop the test on failure, because the next loop indexes the vertices with these values.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    // Counter-clockwise about the normals, so back faces can be culled.
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c2 = m.vertices[m.indices[i + 2]];
      Vector3 facing = glm::cross(b.position - a.position, c2.position - a.position);
      // The length of the cross product is twice the triangle's area. A triangle with almost no
      // area has no dependable direction, so it is skipped.
      if (glm::length(facing) > 1e-6f) EXPECT_GT(glm::dot(facing, a.normal), 0.0f) << "triangle " << i / 3;
    }
    // The coarser rounds sit inside the documented shape and nearly fill it.
    const float slack = detail == MeshDetail::Full ? 1e-4f : 0.15f * std::max({c.extent.x, c.extent.y, c.extent.z});
    // For the coarse capsule the largest half size is 1.0, so slack is 0.15: its top must lie
    // between 0.85 and 1.0001, and its side in x between 0.35 and 0.5001.
    for (int a = 0; a < 3; ++a) {
      EXPECT_LE(hi[a], c.extent[a] + 1e-4f);
      EXPECT_GE(lo[a], -c.extent[a] - 1e-4f);
      EXPECT_GE(hi[a], c.extent[a] - slack);
      EXPECT_LE(lo[a], -c.extent[a] + slack);
    }
  }
  // The outward check above leaves out the two flat shapes, so the side each one faces is pinned
  // here: the plane up, the quad toward -z.
  EXPECT_EQ(platform::BuildPrimitive(PrimitiveMesh::Plane).vertices[0].normal, Vector3(0, 1, 0));
  EXPECT_EQ(platform::BuildPrimitive(PrimitiveMesh::Quad).vertices[0].normal, Vector3(0, 0, -1));
}

TEST(RenderSettingsTest, TheGamesFileLoadsAndBadFilesNameTheField) {
  platform::RenderSettings s = platform::RenderSettings::Load(testing_support::GameDataDir() + "/render.json");
  EXPECT_EQ(s.motion.RoleOf("UpperLegL"), platform::MotionRole::LegL);
  EXPECT_EQ(s.motion.RoleOf("Guns"), platform::MotionRole::Gun);
  EXPECT_EQ(s.motion.RoleOf("Hips"), platform::MotionRole::None);
  EXPECT_EQ(s.Sprite("button").kind, platform::SpriteShape::Kind::Rounded);
  // An unknown sprite name gives a plain rectangle instead of an error or a null.
  EXPECT_EQ(s.Sprite("no such sprite").kind, platform::SpriteShape::Kind::Rect);
  EXPECT_TRUE(s.shadows.enabled);
  EXPECT_GT(s.detail.lowBelowPixels, 0.0f);

  struct Case {
    const char* json;
    // Text that must occur somewhere in the message, mostly the dotted path of the field.
    const char* mentions;
  } cases[] = {
      {R"({"light": {"direction": [0, 0, 0]}})", "light.direction"},
      {R"({"fontPixels": 2})", "fontPixels"},
      {R"({"sprites": {"b": {"shape": "star"}}})", "sprites.b.shape"},
      {R"({"sprites": {"b": {"shape": "rounded", "corner": 0.9}}})", "corner"},
      {R"({"motion": {"parts": {"tail": ["Tail"]}}})", "tail"},
      {R"({"ambiant": "#FFFFFF"})", "ambiant"},
      {R"({"shadows": {"mapSize": 1000}})", "shadows.mapSize"},
      {R"({"shadows": {"mapSize": 8192}})", "shadows.mapSize"},
      {R"({"shadows": {"strength": 1.5}})", "shadows.strength"},
      {R"({"shadows": {"enabled": "yes"}})", "shadows.enabled"},
      {R"({"shadows": {"softness": -1}})", "shadows.softness"},
      {R"({"shadows": {"maxDistance": 1}})", "shadows.maxDistance"},
      {R"({"shadows": {"bias": 1}})", "shadows.bias"},
      {R"({"shadows": {"redrawEvery": 0}})", "shadows.redrawEvery"},
      {R"({"detail": {"modelHeight": 0}})", "detail.modelHeight"},
      {R"({"detail": {"lowBelowPixels": -5}})", "detail.lowBelowPixels"},
      {R"({"detail": {"coarseBelowPixels": "many"}})", "detail.coarseBelowPixels"},
      {R"({"detail": {"lowBelow": 40}})", "detail.lowBelow"},
  };
  // The cases mix values out of range, values of the wrong type and unknown keys. A misspelt key
  // such as "ambiant" has to be refused, or the setting would silently keep its default.
  for (const Case& c : cases) {
    try {
      platform::RenderSettings::Parse(c.json, "render.json");
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("render.json"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
