/*
 * Builds the GLSL text of the two scene programs by putting a generated header in front of fixed
 * bodies. One vertex body serves both programs, and the header's defines pick its outputs: shadow
 * taps add the shaded light and map position, discs add the local position and disc flag. Both
 * stages of a program therefore need the same header. The vertex stage splits off the light a
 * shadow can take, and the solid fragment stage adds back the share that Lit() finds.
 */
#include "platform/render/SceneShaders.h"

#include <fmt/format.h>

namespace platform {

namespace {

// Instance attributes and the light per vertex: vColor carries everything but the direct
// light a shadow can take away, which goes in vShaded.
const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;  // rgb added light; w 0 lit, 1 unlit, 2 soft disc
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;  // share of the direct light a shadow takes away
out vec4 vColor;
#if SHADOW_TAPS > 0
uniform mat4 uShadowMatrix;
uniform float uNormalOffset;  // world units
out vec3 vShaded;
out vec3 vShadow;
#endif
#ifdef DISCS
out vec2 vLocal;
out float vDisc;  // 1 for particles: round, fading to the edge
#endif
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  // The inverse transpose of a rotation times a scale, without inverting per vertex.
  mat3 m = mat3(model);
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = m * (aNormal / max(scale2, vec3(1e-8)));
  n *= inversesqrt(max(dot(n, n), 1e-12));
  vec4 world = model * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
  vec3 direct = vec3(0.0), base = aColor.rgb;  // unlit: the colour as it stands
  if (aEmission.w < 0.5) {
    direct = aColor.rgb * uLightColor * max(dot(n, -uLightDirection), 0.0);
    base = aColor.rgb * uAmbient + aEmission.rgb;
  }
#if SHADOW_TAPS > 0
  vShaded = direct * uShadowStrength;
  direct -= vShaded;
  // Looked up a little way out along the normal, so a surface never shadows itself.
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz;
#endif
  vColor = vec4(base + direct, aColor.a);
#ifdef DISCS
  vLocal = aPosition.xy;
  vDisc = step(1.5, aEmission.w);
#endif
}
)";

// Any tap count but 0 and 1 takes the four-lookup branch, which averages the corners of a square
// around the point. With strength 0.45, vColor already holds 55% of the direct light: Lit() at 0
// leaves that, 0.5 gives 77.5%, and 1 restores it all.
const char* kSolidFragmentBody = R"(
in vec4 vColor;
out vec4 fragColor;
#if SHADOW_TAPS > 0
in vec3 vShaded;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;  // border depth 1: outside the map everything is lit
uniform float uShadowTap;            // the wider filter's offset in map coordinates
// How much of the light reaches here, 0..1; past the map's far side as at its far side.
float Lit() {
  vec3 at = vec3(vShadow.xy, min(vShadow.z, 1.0));
#if SHADOW_TAPS == 1
  return texture(uShadowMap, at);
#else
  vec3 a = vec3(uShadowTap, uShadowTap, 0.0), b = vec3(uShadowTap, -uShadowTap, 0.0);
  return 0.25 * (texture(uShadowMap, at + a) + texture(uShadowMap, at - a) + texture(uShadowMap, at + b) +
                 texture(uShadowMap, at - b));
#endif
}
#endif
void main() {
  vec3 color = vColor.rgb;
#if SHADOW_TAPS > 0
  color += vShaded * Lit();
#endif
  fragColor = vec4(min(color, vec3(1.0)), vColor.a);
}
)";

// The mix keeps the colour's own alpha where vDisc is 0, so ordinary meshes and particles can
// share a program and a blended pass.
const char* kTransparentFragmentBody = R"(
in vec4 vColor;
in vec2 vLocal;
in float vDisc;
out vec4 fragColor;
void main() {
  float alpha = vColor.a * mix(1.0, smoothstep(0.5, 0.25, length(vLocal)), vDisc);
  fragColor = vec4(min(vColor.rgb, vec3(1.0)), alpha);
}
)";

// SHADOW_TAPS is defined even when 0, since the bodies compare its value, while DISCS is tested
// only for being defined.
std::string Header(int shadowTaps, bool discs) {
  // GLSL wants the version line ahead of all other code, so the bodies carry none of their own.
  return fmt::format("#version 330 core\n#define SHADOW_TAPS {}\n{}", shadowTaps, discs ? "#define DISCS\n" : "");
}

}  // namespace

// Needs the same count as SolidFragment, or the fragment inputs find no matching outputs at link
// time.
std::string SceneShaders::SolidVertex(int shadowTaps) { return Header(shadowTaps, false) + kVertexBody; }

std::string SceneShaders::SolidFragment(int shadowTaps) { return Header(shadowTaps, false) + kSolidFragmentBody; }

// With 0 taps the whole direct light stays in vColor.
std::string SceneShaders::TransparentVertex() { return Header(0, true) + kVertexBody; }

std::string SceneShaders::TransparentFragment() { return Header(0, true) + kTransparentFragmentBody; }

}  // namespace platform
