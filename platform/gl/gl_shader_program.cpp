/*
 * Turns a pair of GLSL sources into a linked program plus a table of its active uniforms. Build
 * first completes the sources with the backend's header, then tries a stored binary, and only when
 * there is none to use compiles, binds the input slots, links and stores the result. Both routes
 * end in ListUniforms, which fills the table that FindUniform and Uniform search later without
 * asking the driver.
 */
#include "platform/gl/gl_shader_program.h"

#include "platform/gl/glsl_dialect.h"
#include "platform/gl/program_binary_cache.h"

namespace lull {

namespace {

// The reported length counts the terminating zero and is 0 when there is no log. The buffer keeps
// at least one byte, and trailing zeros are trimmed, so a length of 0 gives an empty string.
std::string ShaderLog(GLuint shader) {
  GLint len = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
  std::string log(static_cast<size_t>(len > 1 ? len : 1), '\0');
  glGetShaderInfoLog(shader, len, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

std::string ProgramLog(GLuint program) {
  GLint len = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
  std::string log(static_cast<size_t>(len > 1 ? len : 1), '\0');
  glGetProgramInfoLog(program, len, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

GlShader Compile(GLenum stage, const std::string& full, std::string& error) {
  GlShader s(glCreateShader(stage));
  const char* text = full.data();
  GLint len = static_cast<GLint>(full.size());
  glShaderSource(s.get(), 1, &text, &len);
  glCompileShader(s.get());
  GLint ok = 0;
  glGetShaderiv(s.get(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Read before returning, while s still holds the shader the log belongs to.
    error = ShaderLog(s.get());
    return {};
  }
  return s;
}

// What linking adds to the sources: a stored binary made with other bindings must not be used.
constexpr std::string_view kLinkBindings = "a_position=0 a_uv=1 a_color=2 a_normal=3 fragColor=0";

}  // namespace

std::optional<GlShaderProgram> GlShaderProgram::Build(std::string_view label, std::string_view vertexSource,
                                                      std::string_view fragmentSource, std::string& error,
                                                      const ProgramBinaryCache* binaries) {
  // Built once per program, at load time: the backend's version and precision lines go first.
  const std::string vertexFull = GlslSource(vertexSource, kGlApi), fragmentFull = GlslSource(fragmentSource, kGlApi);
  const bool cached = binaries && binaries->enabled();
  // The key is made from the completed sources, header included, so a binary is looked up by the
  // text that would really be compiled. The 0 goes unused without a cache.
  const uint64_t key = cached ? binaries->KeyOf(label, vertexFull, fragmentFull + std::string(kLinkBindings)) : 0;
  GlShaderProgram p;
  if (cached) {
    p.program_.Reset(glCreateProgram());
    if (binaries->Load(p.program_.get(), label, key)) {
      p.ListUniforms();
      return p;
    }
  }
  std::string stageError;
  GlShader vs = Compile(GL_VERTEX_SHADER, vertexFull, stageError);
  if (!vs) {
    error = std::string(label) + ": vertex: " + stageError;
    return std::nullopt;
  }
  GlShader fs = Compile(GL_FRAGMENT_SHADER, fragmentFull, stageError);
  if (!fs) {
    error = std::string(label) + ": fragment: " + stageError;
    return std::nullopt;
  }
  // A fresh object: a refused binary may have left the first one in a state of its own.
  p.program_.Reset(glCreateProgram());
  GLuint id = p.program_.get();
  glAttachShader(id, vs.get());
  glAttachShader(id, fs.get());
  // Explicit layout qualifiers in the source win over these bindings (kLinkBindings above).
  glBindAttribLocation(id, kAttribPosition, "a_position");
  glBindAttribLocation(id, kAttribUv, "a_uv");
  glBindAttribLocation(id, kAttribColor, "a_color");
  glBindAttribLocation(id, kAttribNormal, "a_normal");
#if !defined(LULL_GL_ES)
  glBindFragDataLocation(id, 0, "fragColor");  // ES binds a single output to 0 by itself
  // GL honours this hint at the next link, so it has to come before glLinkProgram.
  if (cached) glProgramParameteri(id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
  glLinkProgram(id);
  // An attached shader outlives its deletion; detaching lets the driver free both once vs and fs
  // go out of scope.
  glDetachShader(id, vs.get());
  glDetachShader(id, fs.get());
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = std::string(label) + ": link: " + ProgramLog(id);
    return std::nullopt;
  }
  if (cached) binaries->Store(id, label, key);
  p.ListUniforms();
  return p;
}

void GlShaderProgram::ListUniforms() {
  const GLuint id = program_.get();
  GLint count = 0, maxLen = 0;
  glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
  glGetProgramiv(id, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLen);
  std::string name(static_cast<size_t>(maxLen > 0 ? maxLen : 1), '\0');
  for (GLint i = 0; i < count; ++i) {
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(id, static_cast<GLuint>(i), maxLen, &len, &size, &type, name.data());
    GlUniformInfo u;
    u.name.assign(name.data(), static_cast<size_t>(len));
    // GL reports an array by its first element: "weights[0]" with size 4 is listed as "weights",
    // size 4. The location below is still asked for with the full reported name.
    if (u.name.size() > 3 && u.name.ends_with("[0]")) u.name.resize(u.name.size() - 3);
    u.location = glGetUniformLocation(id, name.c_str());
    u.type = type;
    u.size = size;
    // Members of uniform blocks are active but have location -1; glUniform calls cannot set them,
    // so they stay out of the table.
    if (u.location >= 0) uniforms_.push_back(std::move(u));
  }
}

const GlUniformInfo* GlShaderProgram::FindUniform(std::string_view name) const {
  for (const GlUniformInfo& u : uniforms_)
    if (u.name == name) return &u;
  return nullptr;
}

// glUniform calls silently ignore location -1, so a caller may pass the result on unchecked.
GLint GlShaderProgram::Uniform(std::string_view name) const {
  const GlUniformInfo* u = FindUniform(name);
  return u ? u->location : -1;
}

}  // namespace lull
