/*
 * Fills the OpenGL function table by expanding the header's function list into one loader call per
 * entry, stopping at the first null result, and hands out the one shared table.
 */
#include "platform/gl/GlApi.h"

namespace platform {

bool GlApi::Load(Loader loader, const char** missing) {
#define BULWARK_GL_LOAD(type, name)                                       \
  name = reinterpret_cast<type>(loader("gl" #name));                      \
  if (!name) {                                                            \
    if (missing) *missing = "gl" #name;                                   \
    return false;                                                         \
  }
  BULWARK_GL_FUNCTIONS(BULWARK_GL_LOAD)
#undef BULWARK_GL_LOAD
  return true;
}

GlApi& Gl() {
  static GlApi api;
  return api;
}

}  // namespace platform
