/*
 * Builds a shader program from two sources and sets its uniforms by name. Construction either ends
 * with a linked program or throws. Call Use before Set or SetInt: they look the location up in
 * this program, but OpenGL writes the value to the program that is current.
 */
#include "platform/gl/GlProgram.h"

#include <stdexcept>

#include <glm/gtc/type_ptr.hpp>

#include "platform/gl/GlApi.h"

namespace platform {

namespace {
GLuint Compile(GLenum type, const char* source) {
  GlApi& gl = Gl();
  GLuint s = gl.CreateShader(type);
  gl.ShaderSource(s, 1, &source, nullptr);
  gl.CompileShader(s);
  GLint ok = 0;
  gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetShaderInfoLog(s, sizeof log, nullptr, log);
    gl.DeleteShader(s);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return s;
}
}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
  GlApi& gl = Gl();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  id_ = gl.CreateProgram();
  gl.AttachShader(id_, vs);
  gl.AttachShader(id_, fs);
  gl.LinkProgram(id_);
  // The linked program no longer needs the shader objects; OpenGL frees them once the program that
  // holds them is deleted.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetProgramInfoLog(id_, sizeof log, nullptr, log);
    // A constructor that throws never reaches the destructor, so the program is released here.
    gl.DeleteProgram(id_);
    throw std::runtime_error(std::string("shader program does not link: ") + log);
  }
}

GlProgram::~GlProgram() {
  if (id_) Gl().DeleteProgram(id_);
}

void GlProgram::Use() const { Gl().UseProgram(id_); }

void GlProgram::Set(const char* name, const engine::Matrix4& m) const {
  // A name the linker dropped or never saw gives location -1, which OpenGL silently ignores. GLM
  // stores columns first, so no transpose is asked for.
  Gl().UniformMatrix4fv(Gl().GetUniformLocation(id_, name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* name, engine::Vector3 v) const {
  Gl().Uniform3fv(Gl().GetUniformLocation(id_, name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, float v) const { Gl().Uniform1f(Gl().GetUniformLocation(id_, name), v); }

void GlProgram::SetInt(const char* name, int v) const { Gl().Uniform1i(Gl().GetUniformLocation(id_, name), v); }

}  // namespace platform
