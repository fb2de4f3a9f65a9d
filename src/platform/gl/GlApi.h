/*
 * Keeps the OpenGL entry points as a table of function pointers, generated from a single macro
 * list that is expanded once to declare the members and once in Load to fill them. Load has to
 * succeed before a call goes through Gl(), because the pointers start out null and calling a null
 * one is undefined behaviour. When Load returns false the table is partly filled: entries ahead of
 * the missing one are set, and those after it keep what they held before. Gl() returns a reference
 * to the same static object on each call, so loading through it once serves the mesh and program
 * classes too.
 */
#pragma once
#include <GL/glcorearb.h>

namespace platform {

// The OpenGL 3.3 core functions the renderer calls, loaded at run time through the
// window's loader (SDL_GL_GetProcAddress): the driver is found when the window opens,
// so nothing links against libGL.
struct GlApi {
// Each row pairs a pointer type from glcorearb.h with the function's name without its "gl" prefix.
// The name becomes the member's name, and Load puts "gl" in front to build the string it looks up,
// so GetString is requested as "glGetString". A new function needs just one row here, with a type
// that matches the name, since the cast in Load would hide a mismatch. Row order is also lookup
// order: were Uniform3fv and BindBuffer both absent, Load would report "glUniform3fv".
#define BULWARK_GL_FUNCTIONS(X)                                   \
  X(PFNGLGETSTRINGPROC, GetString)                                \
  X(PFNGLGETERRORPROC, GetError)                                  \
  X(PFNGLVIEWPORTPROC, Viewport)                                  \
  X(PFNGLSCISSORPROC, Scissor)                                    \
  X(PFNGLCLEARCOLORPROC, ClearColor)                              \
  X(PFNGLCLEARPROC, Clear)                                        \
  X(PFNGLENABLEPROC, Enable)                                      \
  X(PFNGLDISABLEPROC, Disable)                                    \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                                \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                \
  X(PFNGLCULLFACEPROC, CullFace)                                  \
  X(PFNGLFRONTFACEPROC, FrontFace)                                \
  X(PFNGLREADPIXELSPROC, ReadPixels)                              \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                            \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                              \
  X(PFNGLFINISHPROC, Finish)                                      \
  X(PFNGLCREATESHADERPROC, CreateShader)                          \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                          \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                        \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                            \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                  \
  X(PFNGLDELETESHADERPROC, DeleteShader)                          \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                        \
  X(PFNGLATTACHSHADERPROC, AttachShader)                          \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                            \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                          \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                        \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                              \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)              \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                  \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv)                              \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                    \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                    \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)              \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                              \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                              \
  X(PFNGLBUFFERDATAPROC, BufferData)                              \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                        \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                        \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)    \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)            \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)            \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)       \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                            \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                        \
  X(PFNGLCOLORMASKPROC, ColorMask)                                \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                        \
  X(PFNGLGENTEXTURESPROC, GenTextures)                            \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                            \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                              \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                        \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                      \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                    \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                    \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)          \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)      \
  X(PFNGLDRAWBUFFERPROC, DrawBuffer)                              \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)

// Turns a row into a member that starts as null, for example `PFNGLCLEARPROC Clear = nullptr;`.
// The null start matters beyond Load: GlMesh's destructor tests DeleteBuffers to learn whether
// there is a table to call through. This helper is undefined after use, while the list macro stays
// defined because GlApi.cpp expands it again.
#define BULWARK_GL_DECLARE(type, name) type name = nullptr;
  BULWARK_GL_FUNCTIONS(BULWARK_GL_DECLARE)
#undef BULWARK_GL_DECLARE

  using Loader = void* (*)(const char* name);
  // Fills every entry; false (and the name of the first missing one) when the driver lacks any.
  bool Load(Loader loader, const char** missing = nullptr);
};

// The table of the current context (one GL context per process in this game).
GlApi& Gl();

}  // namespace platform
