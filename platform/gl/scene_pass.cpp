/*
 * Renders a camera's view in a fixed order: meshes, which may write depth, then lines and
 * particles, which do not. Render derives the matrices and camera axes once into a View that the
 * three steps share. Lines and particles are both expanded into world-space quads in stream_,
 * uploaded in one go and then drawn range by range, so each step finishes its draws before the
 * next one refills the stream. Programs come from the material or from a built-in one made on
 * demand, and a drawable that gets neither is skipped. Create has to run before Render.
 */
#include "platform/gl/scene_pass.h"

#include <span>

#include "platform/particles/particle_simulation.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer_registry.h"
#include "platform/scene/engine.h"
#include "platform/gl/builtin_shaders.h"
#include "platform/gl/gpu_cache.h"

namespace lull {

namespace {

void SetBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own source factor of one so that coverage accumulates: 0.5 drawn over 0.5
      // leaves 0.5 + 0.5 × 0.5 = 0.75, where the colour factors would leave only 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      // Colour adds rgb × alpha, the alpha channel adds alpha itself: it sums the coverage of
      // everything splatted, the density a blob shader thresholds.
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
      break;
  }
}

void Put(WorldVertex& v, Vec3 p, float u, float t, const Color& c) { v = {p.x, p.y, p.z, u, t, c.r, c.g, c.b, c.a}; }

}  // namespace

bool ScenePass::Create(std::string&) {
  meshes_.Create();
  // A starting size in quads, not a limit: the stream and the particle scratch array both grow on
  // demand.
  stream_.Create(4096);
  particles_.resize(4096);
  return true;
}

const GlShaderProgram* ScenePass::Get(BuiltinProgram& p, GpuCache& cache) {
  // A program is untried, built or failed. Remembering the failure keeps a broken shader from
  // being compiled and logged again on each draw.
  if (p.program || p.failed) return p.program ? &*p.program : nullptr;
  std::string error;
  p.program = GlShaderProgram::Build(p.label, p.vertex(), p.fragment(), error, &cache.programBinaries());
  if (!p.program) {
    p.failed = true;
    cache.log().Write("Shader does not build: " + error);
    return nullptr;
  }
  return &*p.program;
}

const GlShaderProgram* ScenePass::ProgramFor(const Material* material, BuiltinProgram& fallback, GpuCache& cache) {
  if (material && material->shader())
    if (const GlShaderProgram* p = cache.Program(*material->shader())) return p;
  return Get(fallback, cache);
}

bool ScenePass::DrawsEdges(Engine& engine, const Camera& camera) {
  RendererRegistry& reg = engine.System<RendererRegistry>();
  for (MeshRenderer* m : reg.meshes())
    if (m->isActiveAndEnabled() && camera.Draws(m->object())) return true;
  // A line with fewer than two points has no segment, so DrawLines makes no quad for it and it
  // does not count here.
  for (LineRenderer* l : reg.lines())
    if (l->isActiveAndEnabled() && camera.Draws(l->object()) && l->positionCount() >= 2) return true;
  return false;
}

void ScenePass::Render(Engine& engine, Camera& camera, const Into& into, GpuCache& cache, DrawnArea* drawn) {
  View v;
  v.viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  const Transform& t = camera.transform();
  v.eye = t.position();
  Quat r = t.rotation();
  // The camera looks along its local +z axis.
  v.forward = r * Vec3{0, 0, 1};
  v.right = r * Vec3{1, 0, 0};
  v.up = r * Vec3{0, 1, 0};
  v.orthographic = camera.orthographic;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The scene is left-handed and mirrored rects exist in the UI: no face culling anywhere.
  glDisable(GL_CULL_FACE);
  const bool edges = DrawsEdges(engine, camera);
  // Set before the particles are drawn, so DrawParticles can skip projecting quad corners whose
  // bounds no longer matter.
  if (drawn && edges) drawn->unbounded = true;
  DrawMeshes(engine, camera, v, cache);
  // Lines and particles are still tested against the meshes but leave no depth, so they cannot cut
  // holes in one another where they overlap.
  glDepthMask(GL_FALSE);
  stream_.Clear();
  DrawLines(engine, camera, v, cache);
  // A depth buffer cleared this frame and written by no mesh holds only its clear value, which every
  // particle in the view passes: the test would be work per pixel that changes nothing.
  if (into.depthCleared && !edges) glDisable(GL_DEPTH_TEST);
  DrawParticles(engine, camera, v, into, cache, drawn);
  // Depth writes must be back on when the pass ends, because glClear honours the depth mask and
  // would otherwise leave the depth buffer uncleared.
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
}

void ScenePass::DrawMeshes(Engine& engine, Camera& camera, const View& v, GpuCache& cache) {
  RendererRegistry& reg = engine.System<RendererRegistry>();
  RenderStats& stats = cache.stats();
  // Opaque ones first, so blended ones see them in the depth buffer.
  for (int pass = 0; pass < 2; ++pass) {
    for (MeshRenderer* m : reg.meshes()) {
      if (!m->isActiveAndEnabled() || !camera.Draws(m->object())) continue;
      // A material decides the blend mode by itself. Without one, the renderer's alpha does: 0.5
      // puts the mesh in the second, blended pass, 1 in the first.
      BlendMode blend = m->material ? m->material->blendMode : (m->color.a < 1 ? BlendMode::Alpha : BlendMode::Opaque);
      if ((blend == BlendMode::Opaque) != (pass == 0)) continue;
      const GlShaderProgram* prog = ProgramFor(m->material, meshProgram_, cache);
      if (!prog) continue;
      prog->Use();
      Matrix4x4 model = m->transform().localToWorldMatrix();
      Matrix4x4 mvp = v.viewProj * model;
      GpuCache::BuiltinUniforms b{&mvp, &model, engine.time().time()};
      Color base = Color::white();
      if (m->material) {
        cache.BindMaterial(*prog, *m->material, b);
        if (m->material->HasProperty("_Color")) base = m->material->GetColor("_Color");
      } else {
        GpuCache::BindBuiltins(*prog, b);
      }
      // Set after BindMaterial so that the product is the value in effect for the draw: a material
      // red of 0.5 with a renderer red of 0.5 gives 0.25.
      GLint colorLoc = prog->Uniform("_Color");
      if (colorLoc >= 0)
        glUniform4f(colorLoc, base.r * m->color.r, base.g * m->color.g, base.b * m->color.b, base.a * m->color.a);
      SetBlend(blend);
      glDepthMask(blend == BlendMode::Opaque ? GL_TRUE : GL_FALSE);
      stats.drawCalls += meshes_.Draw(m->primitive);
      ++stats.meshes;
    }
  }
  glDepthMask(GL_TRUE);
}

void ScenePass::DrawLines(Engine& engine, Camera& camera, const View& v, GpuCache& cache) {
  RendererRegistry& reg = engine.System<RendererRegistry>();
  RenderStats& stats = cache.stats();
  int first = stream_.quadCount();
  // Ribbons of lines with the default material are drawn together; others one by one.
  auto build = [&](const LineRenderer& line) {
    int n = line.positionCount();
    // n points give n - 1 quads. With fewer than two the body never runs, which also keeps n - 1
    // from being a zero divisor. Three points give t = 0, 0.5 and 1.
    for (int i = 0; i + 1 < n; ++i) {
      Vec3 p0 = line.WorldPosition(i), p1 = line.WorldPosition(i + 1);
      float t0 = static_cast<float>(i) / static_cast<float>(n - 1),
            t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
      Vec3 dir = p1 - p0;
      auto side = [&](Vec3 p, float w) {
        // Under an orthographic projection the view direction is the same everywhere; under
        // perspective it differs at each point of the line.
        Vec3 toEye = v.orthographic ? -v.forward : v.eye - p;
        Vec3 s = Vec3::Cross(dir, toEye).normalized();
        // The cross product vanishes when the segment has no length or points straight at the eye.
        // The camera's right axis then stands in, so the quad keeps its width.
        if (s == Vec3{}) s = v.right;
        return s * (w * 0.5f);
      };
      Vec3 s0 = side(p0, line.WidthAt(t0)), s1 = side(p1, line.WidthAt(t1));
      Color c0 = line.ColorAt(t0), c1 = line.ColorAt(t1);
      // Valid only until the next Add, which may reallocate the storage.
      WorldVertex* q = stream_.Add();
      Put(q[0], p0 - s0, 0, t0, c0);
      Put(q[1], p0 + s0, 1, t0, c0);
      Put(q[2], p1 + s1, 1, t1, c1);
      Put(q[3], p1 - s1, 0, t1, c1);
    }
  };
  // Default lines go in first so that their quads form one unbroken range, drawn by a single call.
  for (LineRenderer* l : reg.lines())
    if (l->isActiveAndEnabled() && camera.Draws(l->object()) && !l->material) build(*l);
  int defaultCount = stream_.quadCount() - first;
  struct Custom {
    const LineRenderer* line;
    int first, count;
  };
  // Custom-material lines are few (ropes): a fixed list keeps the frame free of allocation.
  Custom custom[32];
  int customCount = 0;
  for (LineRenderer* l : reg.lines()) {
    if (!l->isActiveAndEnabled() || !camera.Draws(l->object()) || !l->material || customCount == 32) continue;
    int start = stream_.quadCount();
    build(*l);
    custom[customCount++] = {l, start, stream_.quadCount() - start};
  }
  if (stream_.quadCount() == first) return;
  stream_.Upload();
  // No model matrix: the vertices are already in world space.
  GpuCache::BuiltinUniforms b{&v.viewProj, nullptr, engine.time().time()};
  // Get is reached only when default quads exist, so a scene with custom lines alone does not
  // compile this program here.
  if (const GlShaderProgram* plain = defaultCount > 0 ? Get(lineProgram_, cache) : nullptr) {
    plain->Use();
    GpuCache::BindBuiltins(*plain, b);
    SetBlend(BlendMode::Alpha);
    stream_.Draw(first, defaultCount);
    ++stats.drawCalls;
  }
  for (int i = 0; i < customCount; ++i) {
    const Material& m = *custom[i].line->material;
    const GlShaderProgram* prog = ProgramFor(&m, lineProgram_, cache);
    if (!prog) continue;
    prog->Use();
    cache.BindMaterial(*prog, m, b);
    SetBlend(m.blendMode);
    stream_.Draw(custom[i].first, custom[i].count);
    ++stats.drawCalls;
  }
  for (LineRenderer* l : reg.lines())
    if (l->isActiveAndEnabled() && camera.Draws(l->object())) ++stats.lines;
}

void ScenePass::DrawParticles(Engine& engine, Camera& camera, const View& v, const Into& into, GpuCache& cache,
                              DrawnArea* drawn) {
  ParticleSimulation* sim = engine.FindSystem<ParticleSimulation>();
  if (!sim) return;
  RenderStats& stats = cache.stats();
  // Refilling is fine here because the line draws were already issued, and GL runs commands in
  // order: they use the earlier contents of the buffer.
  stream_.Clear();
  struct Run {
    const Material* material;
    int first, count;
  };
  Run runs[64];
  int runCount = 0;
  sim->ForEachVisible(camera.cullingMask, [&](const ParticleSystem& ps) {
    if (static_cast<size_t>(ps.particleCount()) > particles_.size())
      particles_.resize(static_cast<size_t>(ps.particleCount()));  // grows once, to the largest system
    int n = ps.WriteDrawItems(std::span<ParticleDrawItem>(particles_.data(), particles_.size()));
    int start = stream_.quadCount();
    for (int i = 0; i < n; ++i) {
      const ParticleDrawItem& p = particles_[static_cast<size_t>(i)];
      // Half extents along the camera's axes: a size of 2 puts each edge 1 unit from the centre.
      Vec3 r = v.right * (p.size * 0.5f), u = v.up * (p.size * 0.5f);
      WorldVertex* q = stream_.Add();
      Put(q[0], p.position - r - u, 0, 0, p.color);
      Put(q[1], p.position - r + u, 0, 1, p.color);
      Put(q[2], p.position + r + u, 1, 1, p.color);
      Put(q[3], p.position + r - u, 1, 0, p.color);
      if (drawn && !drawn->unbounded) {
        for (int k = 0; k < 4; ++k) {
          const Vec4 c = v.viewProj * Vec4{q[k].x, q[k].y, q[k].z, 1};
          // A corner at or behind the eye has no usable projection, as dividing by w would blow up
          // or mirror it. The area is then given up as unbounded.
          if (c.w <= 1e-6f) {
            drawn->unbounded = true;
            break;
          }
          drawn->Add(c.x / c.w, c.y / c.w);
        }
      }
    }
    stats.particles += n;
    const Material* m = ps.renderer.material;
    // Only neighbouring systems are merged, which keeps the drawing order and the ranges
    // contiguous: materials A, A, B, A make three runs.
    if (runCount > 0 && runs[runCount - 1].material == m) runs[runCount - 1].count += n;
    else if (runCount < 64)
      runs[runCount++] = {m, start, n};
    else
      runs[runCount - 1].count += n;  // past 64 materials the rest share the last one
  });
  if (stream_.quadCount() == 0) return;
  stream_.Upload();
  GpuCache::BuiltinUniforms b{&v.viewProj, nullptr, engine.time().time()};
  for (int i = 0; i < runCount; ++i) {
    const Material* m = runs[i].material;
    // Into a single-channel target the splat's coverage goes to red (the only channel it keeps).
    const GlShaderProgram* prog = ProgramFor(m, into.singleChannel ? particleDensityProgram_ : particleProgram_, cache);
    if (!prog) continue;
    prog->Use();
    if (m) cache.BindMaterial(*prog, *m, b);
    else
      GpuCache::BindBuiltins(*prog, b);
    // The material's own mode wins; the target matters only for particles without a material.
    SetBlend(m ? m->blendMode : (into.texture ? BlendMode::Additive : BlendMode::Alpha));
    stream_.Draw(runs[i].first, runs[i].count);
    ++stats.drawCalls;
  }
}

}  // namespace lull
