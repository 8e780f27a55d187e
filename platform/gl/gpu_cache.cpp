/*
 * Finds or makes the GL object behind a texture, render texture or shader and keeps it in that
 * object's own slot. Lookups go through Mine, and a missing or foreign entry is replaced before
 * use. BindMaterial reaches textures through Sample, which turns a reference into a GL name by way
 * of TextureName or Target. The shared alive_ flag ties entries to their cache, since either may
 * be destroyed first.
 */
#include "platform/gl/gpu_cache.h"

#include <optional>
#include <variant>

#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/services/log.h"

namespace lull {

namespace {

// The context may be gone when a model object outlives the window: then the names are dropped
// without GL calls (the context took its objects with it).
struct Owned {
  // Has to be set before an entry can be destroyed: the entries' destructors dereference it
  // without a null check.
  std::shared_ptr<bool> alive;
  // Comparing the pointers tells caches apart: two live caches both hold true, but in different
  // bools.
  bool Live(const std::shared_ptr<bool>& cacheAlive) const { return alive == cacheAlive && *alive; }
};

struct TextureEntry : GpuResource, Owned {
  GlTexture texture;
  uint32_t version = 0;
  TextureWrapMode wrap = TextureWrapMode::Clamp;
  FilterMode filter = FilterMode::Bilinear;
  // This body runs before the members are destroyed, so a name released here leaves the handle
  // nothing to delete.
  ~TextureEntry() override {
    if (!*alive) texture.Release();
  }
};

struct TargetEntry : GpuResource, Owned {
  GlRenderTarget target;
  uint32_t version = 0;
  int width = 0, height = 0;
  bool failed = false;
  ~TargetEntry() override {
    if (!*alive) target.Abandon();
  }
};

struct ProgramEntry : GpuResource, Owned {
  std::optional<GlShaderProgram> program;
  ~ProgramEntry() override {
    if (!*alive && program) program->Abandon();
  }
};

// Null for an empty slot, an entry of another type, or one from another cache; callers answer each
// case by making a fresh entry.
template <class Entry> Entry* Mine(GpuResourceSlot& slot, const std::shared_ptr<bool>& alive) {
  auto* e = dynamic_cast<Entry*>(slot.get());
  return e && e->Live(alive) ? e : nullptr;
}

GlTexture SolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  GlTexture t = MakeGlTexture();
  const uint8_t px[4] = {r, g, b, a};
  glBindTexture(GL_TEXTURE_2D, t.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return t;
}

// Acts on the texture currently bound to GL_TEXTURE_2D. Only level 0 is uploaded, while GL's
// default minifying filter expects mipmaps, so the filter must be set explicitly.
void ApplySampling(TextureWrapMode wrap, FilterMode filter) {
  GLint w = wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
}

}  // namespace

GpuCache::GpuCache(Log& log, RenderStats& stats) : log_(log), stats_(stats), alive_(std::make_shared<bool>(true)) {
  white_ = SolidTexture(255, 255, 255, 255);
  clear_ = SolidTexture(0, 0, 0, 0);
}

// Entries still in model slots share this bool, so their later destruction makes no GL calls.
// white_ and clear_ are destroyed after this body as ordinary handles, so the context must still
// be current.
GpuCache::~GpuCache() { *alive_ = false; }

GLuint GpuCache::TextureName(Texture& t) {
  auto* e = Mine<TextureEntry>(t.gpu, alive_);
  if (!e) {
    auto fresh = std::make_unique<TextureEntry>();
    fresh->alive = alive_;
    fresh->texture = MakeGlTexture();
    e = fresh.get();
    t.gpu.Set(std::move(fresh));
  }
  glBindTexture(GL_TEXTURE_2D, e->texture.get());
  if (e->version != t.version()) {
    // Rows are tightly packed: a row of 3 texels is 12 bytes, which an alignment of 8 set
    // elsewhere would read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Texture rows run bottom-up like GL's, so the bytes go up as they are.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rawRGBA().data());
    ApplySampling(t.wrapMode, t.filterMode);
    e->wrap = t.wrapMode;
    e->filter = t.filterMode;
    e->version = t.version();
    ++stats_.textureUploads;
  } else if (e->wrap != t.wrapMode || e->filter != t.filterMode) {
    // Sampling settings can change without a new version; then only the parameters are set and the
    // pixels stay.
    ApplySampling(t.wrapMode, t.filterMode);
    e->wrap = t.wrapMode;
    e->filter = t.filterMode;
  }
  return e->texture.get();
}

GlRenderTarget* GpuCache::Target(RenderTexture& rt) {
  if (!rt.isCreated()) rt.Create();
  auto* e = Mine<TargetEntry>(rt.gpu, alive_);
  if (!e) {
    auto fresh = std::make_unique<TargetEntry>();
    fresh->alive = alive_;
    e = fresh.get();
    rt.gpu.Set(std::move(fresh));
  }
  if (e->version != rt.version() || e->width != rt.width() || e->height != rt.height()) {
    // Recorded before the attempt, so a refused target is not tried again on each call, only once
    // its version or size changes.
    e->version = rt.version();
    e->width = rt.width();
    e->height = rt.height();
    std::string error;
    bool ok = e->target.Create(rt.width(), rt.height(), rt.format(), rt.depthBits(), error);
    if (!ok && !e->failed) log_.Write("Render texture: " + error);
    e->failed = !ok;
    ++stats_.renderTargetsCreated;
  }
  return e->failed ? nullptr : &e->target;
}

// Built once per shader and cache: no version is compared, and a failed build is stored too, as an
// entry without a program, so later calls return null without compiling or logging again.
const GlShaderProgram* GpuCache::Program(Shader& s) {
  auto* e = Mine<ProgramEntry>(s.gpu, alive_);
  if (!e) {
    auto fresh = std::make_unique<ProgramEntry>();
    fresh->alive = alive_;
    std::string error;
    fresh->program = GlShaderProgram::Build(s.name(), s.vertexSource(), s.fragmentSource(), error, &programBinaries_);
    if (!fresh->program) log_.Write("Shader does not build: " + error);
    e = fresh.get();
    s.gpu.Set(std::move(fresh));
  }
  return e->program ? &*e->program : nullptr;
}

GLuint GpuCache::Sample(const TextureRef& ref, GLuint fallback) {
  if (!IsSet(ref)) return fallback;
  if (auto* const* t = std::get_if<Texture*>(&ref)) return TextureName(**t);
  RenderTexture* rt = std::get<RenderTexture*>(ref);
  // A render texture nobody has drawn into yet has no pixels to show.
  if (!rt->isCreated()) return clear_.get();
  GlRenderTarget* target = Target(*rt);
  // A refused target shows as transparent, like one not yet created, rather than as the fallback.
  return target ? target->colorTexture() : clear_.get();
}

void GpuCache::BindBuiltins(const GlShaderProgram& program, const BuiltinUniforms& b) {
  for (const GlUniformInfo& u : program.uniforms()) {
    if (u.name.size() < 3 || u.name[0] != 'u' || u.name[1] != '_') continue;
    if (u.name == "u_mvp" && b.mvp && u.type == GL_FLOAT_MAT4) glUniformMatrix4fv(u.location, 1, GL_FALSE, b.mvp->m);
    else if (u.name == "u_model" && u.type == GL_FLOAT_MAT4) {
      // Without a model matrix a default one is sent, so the value of an earlier draw does not
      // linger in the program.
      Matrix4x4 identity;
      glUniformMatrix4fv(u.location, 1, GL_FALSE, b.model ? b.model->m : identity.m);
    } else if (u.name == "u_time" && u.type == GL_FLOAT) {
      glUniform1f(u.location, b.time);
    }
  }
}

void GpuCache::BindMaterial(const GlShaderProgram& program, const Material& m, const BuiltinUniforms& builtins,
                            GLuint mainTexOverride, int firstUnit) {
  int unit = firstUnit;
  for (const GlUniformInfo& u : program.uniforms()) {
    if (u.name.starts_with("u_")) continue;
    if (u.type == GL_SAMPLER_2D) {
      GLuint tex = whiteTexture();
      if (mainTexOverride && u.name == "_MainTex") {
        tex = mainTexOverride;
      } else {
        for (const MaterialProperty& p : m.properties())
          if (p.type == MaterialPropertyType::Texture && p.name == u.name) tex = Sample(p.texture, whiteTexture());
      }
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
      glBindTexture(GL_TEXTURE_2D, tex);
      glUniform1i(u.location, unit);
      ++unit;
      continue;
    }
    for (const MaterialProperty& p : m.properties()) {
      if (p.name != u.name) continue;
      // A property whose type does not fit the uniform's is ignored, and the uniform keeps the
      // value the program holds. Colours and vectors both travel in the same four floats.
      if (p.type == MaterialPropertyType::Float && u.type == GL_FLOAT) {
        glUniform1f(u.location, p.value);
      } else if ((p.type == MaterialPropertyType::Color || p.type == MaterialPropertyType::Vector) &&
                 u.type == GL_FLOAT_VEC4) {
        glUniform4f(u.location, p.vector.x, p.vector.y, p.vector.z, p.vector.w);
      }
      break;
    }
  }
  glActiveTexture(GL_TEXTURE0);
  // The loop above skips "u_" names, so a material property cannot stand in for a built-in
  // uniform.
  BindBuiltins(program, builtins);
}

}  // namespace lull
