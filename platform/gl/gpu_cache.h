// The GL side of the render model: textures uploaded when their version changes, framebuffers
// made for render textures when their version or size changes, programs linked from shaders once,
// and material parameters bound to a program by name. The GL objects live in the model objects'
// GpuResourceSlots, so they go with the texture, render texture or shader they belong to. Each
// entry remembers which cache made it: one made by an earlier window's context (tests open several)
// is replaced, not used, and entries that outlive the cache let their names go without GL calls.
//
// Public surface: GpuCache (TextureName, Target, Program, Sample, BindMaterial, whiteTexture,
// stats), GpuCache::BuiltinUniforms.
#pragma once

#include <memory>
#include <string>

#include "platform/math/math_types.h"
#include "platform/render/render_stats.h"
#include "platform/render/texture_ref.h"
#include "platform/gl/gl_handle.h"
#include "platform/gl/gl_render_target.h"
#include "platform/gl/gl_shader_program.h"
#include "platform/gl/program_binary_cache.h"

namespace lull {

class Log;
class Material;
class RenderTexture;
class Shader;
class Texture;

class GpuCache {
 public:
  // Uniforms the backend itself sets on a material's program (see assets/shaders/README.md).
  struct BuiltinUniforms {
    const Matrix4x4* mvp = nullptr;
    const Matrix4x4* model = nullptr;
    float time = 0;
  };

  GpuCache(Log& log, RenderStats& stats);
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // The GL texture of a texture with pixels, uploaded now when its version is new.
  GLuint TextureName(Texture& t);
  // The framebuffer of a render texture, created (RenderTexture::Create) when it is not yet and
  // remade when its version or size changed; null when the driver refuses it (logged once).
  GlRenderTarget* Target(RenderTexture& rt);
  // Where linked programs are kept between launches (off until its folder is set).
  ProgramBinaryCache& programBinaries() { return programBinaries_; }
  // The linked program of a shader; null when it does not compile or link (logged once).
  const GlShaderProgram* Program(Shader& s);
  // What to bind for a reference: the texture, the render texture's colour, else `fallback`.
  GLuint Sample(const TextureRef& ref, GLuint fallback);

  // Sets the program's material parameters by name (floats, vec4s; samplers on texture units from
  // `firstUnit` upward, unset ones opaque white), then the built-in u_ uniforms. `mainTexOverride`,
  // when not 0, is bound as "_MainTex" instead of the material's. The program must be in use.
  void BindMaterial(const GlShaderProgram& program, const Material& m, const BuiltinUniforms& builtins,
                    GLuint mainTexOverride = 0, int firstUnit = 0);
  // Only the built-in uniforms (a program without a material).
  static void BindBuiltins(const GlShaderProgram& program, const BuiltinUniforms& builtins);

  GLuint whiteTexture() const { return white_.get(); }
  GLuint clearTexture() const { return clear_.get(); }
  RenderStats& stats() { return stats_; }
  Log& log() { return log_; }

 private:
  Log& log_;
  RenderStats& stats_;
  // Shared with every entry this cache made: false once the cache (and its context) is gone.
  std::shared_ptr<bool> alive_;
  GlTexture white_, clear_;
  ProgramBinaryCache programBinaries_;
};

}  // namespace lull
