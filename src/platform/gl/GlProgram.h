#pragma once
#include <string>

#include "engine/math/Math.h"

namespace platform {

// A linked vertex + fragment shader program. Compile errors throw with the driver's log.
class GlProgram {
 public:
  GlProgram(const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const;
  void Set(const char* name, const engine::Matrix4& m) const;
  void Set(const char* name, engine::Vector3 v) const;
  void Set(const char* name, float v) const;
  void SetInt(const char* name, int v) const;  // samplers and flags

 private:
  unsigned id_ = 0;
};

}  // namespace platform
