#pragma once
#include <string>

namespace platform {

// Sources of the 3D view's programs. The software renderer runs every branch of a shader
// for every pixel, so each program holds only what its pass needs: the light is worked out
// per vertex (the primitives' faces are flat or nearly so) and a pixel only adds what the
// shadow map lets through.
struct SceneShaders {
  // Opaque meshes; `shadowTaps` 0 leaves the shadow map out, 1 is one filtered lookup,
  // 4 a wider filter of four.
  static std::string SolidVertex(int shadowTaps);
  static std::string SolidFragment(int shadowTaps);
  // See-through meshes and particles (soft discs), unshadowed.
  static std::string TransparentVertex();
  static std::string TransparentFragment();
};

}  // namespace platform
