// A compiled and linked GLSL program (3.30, or ES 3.00 in the browser: see glsl_dialect.h) with its active uniforms
// listed once at link time, so looking a uniform up by name during a frame allocates nothing. Vertex inputs named
// a_position, a_uv, a_color and a_normal are bound to the fixed attribute slots of kAttrib* before linking: shaders
// written for materials need no layout qualifiers to meet the backend's vertex buffers.
//
// Public surface: kAttribPosition/Uv/Color/Normal, GlShaderProgram (Build, id, Uniform, uniforms,
// Use, Abandon), GlUniformInfo.
#pragma once

#include "platform/gl/gl_api.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gl/gl_handle.h"

namespace lull {

class ProgramBinaryCache;

inline constexpr GLuint kAttribPosition = 0;  // vec3
inline constexpr GLuint kAttribUv = 1;        // vec2
inline constexpr GLuint kAttribColor = 2;     // vec4
inline constexpr GLuint kAttribNormal = 3;    // vec3

struct GlUniformInfo {
  std::string name;  // without a trailing "[0]" for arrays
  GLint location = -1;
  GLenum type = 0;  // GL_FLOAT, GL_FLOAT_VEC4, GL_SAMPLER_2D, GL_FLOAT_MAT4, ...
  GLint size = 1;   // array length
};

class GlShaderProgram {
 public:
  // Compiles and links; on failure returns nullopt and `error` holds the driver's log, prefixed
  // with the stage ("vertex: ", "fragment: ", "link: "). `label` names the program in that log.
  // With `binaries`, a program stored there is loaded instead, and a compiled one is stored.
  static std::optional<GlShaderProgram> Build(std::string_view label, std::string_view vertexSource,
                                              std::string_view fragmentSource, std::string& error,
                                              const ProgramBinaryCache* binaries = nullptr);

  GLuint id() const { return program_.get(); }
  // -1 when the program has no active uniform of that name (the compiler drops unused ones).
  GLint Uniform(std::string_view name) const;
  const GlUniformInfo* FindUniform(std::string_view name) const;
  std::span<const GlUniformInfo> uniforms() const { return uniforms_; }
  void Use() const { glUseProgram(program_.get()); }
  // Forgets the GL name without deleting it (its context is gone).
  void Abandon() { program_.Release(); }

 private:
  void ListUniforms();
  GlProgram program_;
  std::vector<GlUniformInfo> uniforms_;
};

}  // namespace lull
