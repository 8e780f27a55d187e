// Draws what one camera sees into the bound target: MeshRenderer shapes (depth-tested, opaque
// first), LineRenderer ribbons facing the camera, then particles as camera-facing quads with the
// soft round splat. Particles add up (additive blending) when the camera renders into a texture,
// the blob camera's case, and blend over the picture (alpha) when it renders to the screen.
// A drawable is seen when the camera's cullingMask has its object's layer bit.
// The pass can also say where it drew (DrawnArea), so a target's readers touch only that part, and
// beforehand whether a camera draws anything with hard edges (DrawsEdges), the only thing
// multisampling changes.
//
// Public surface: ScenePass (Create, Render, DrawsEdges), DrawnArea.
#pragma once

#include <vector>

#include "platform/math/math_types.h"
#include "platform/particles/particle.h"
#include "platform/gl/builtin_shaders.h"
#include "platform/gl/gl_shader_program.h"
#include "platform/gl/primitive_meshes.h"
#include "platform/gl/quad_stream.h"

namespace lull {

class Camera;
class Engine;
class GpuCache;
class Material;

// Where one camera's pass drew in its target, in normalised device coordinates (-1..1, y up).
struct DrawnArea {
  bool unbounded = false;                  // meshes or lines were drawn: their extent is not worked out
  float x0 = 1, y0 = 1, x1 = -1, y1 = -1;  // bounds of the particle quads; none when x0 > x1
  bool none() const { return !unbounded && x0 > x1; }
  void Add(float x, float y) {
    x0 = x < x0 ? x : x0;
    x1 = x > x1 ? x : x1;
    y0 = y < y0 ? y : y0;
    y1 = y > y1 ? y : y1;
  }
};

class ScenePass {
 public:
  // Makes the buffers (the default programs are compiled on first use); true.
  bool Create(std::string& error);
  // What the pass draws into.
  struct Into {
    bool texture = false;        // a render texture (else the screen)
    bool singleChannel = false;  // the texture keeps only red (RenderTextureFormat::RHalf)
    bool depthCleared = false;   // the camera cleared its depth this frame (nothing has written it)
  };
  // The camera's view: meshes, lines, particles. Blending and depth state are left disabled.
  // With `drawn`, also records where it drew (a particle quad reaching behind the eye counts as
  // unbounded).
  void Render(Engine& engine, Camera& camera, const Into& into, GpuCache& cache, DrawnArea* drawn = nullptr);
  // Whether the camera sees an active mesh or a line of two points or more: geometry with hard
  // edges. Soft round particles look the same with and without multisampling.
  static bool DrawsEdges(Engine& engine, const Camera& camera);

 private:
  struct View {
    Matrix4x4 viewProj;
    Vec3 eye, forward, right, up;
    bool orthographic = false;
  };
  void DrawMeshes(Engine& engine, Camera& camera, const View& v, GpuCache& cache);
  void DrawLines(Engine& engine, Camera& camera, const View& v, GpuCache& cache);
  void DrawParticles(Engine& engine, Camera& camera, const View& v, const Into& into, GpuCache& cache,
                     DrawnArea* drawn);
  // A built-in program, compiled the first time something draws with it: a scene that never draws
  // a mesh or a plain line never pays the driver's compiler (time and memory) for them.
  struct BuiltinProgram {
    const char* label;
    const char* (*vertex)();
    const char* (*fragment)();
    std::optional<GlShaderProgram> program;
    bool failed = false;  // reported once, then nothing is drawn with it
  };
  static const GlShaderProgram* Get(BuiltinProgram& p, GpuCache& cache);
  // Program to draw `material` with: its own, else `fallback`; null when neither builds.
  const GlShaderProgram* ProgramFor(const Material* material, BuiltinProgram& fallback, GpuCache& cache);

  BuiltinProgram meshProgram_{"default mesh", &BuiltinShaders::MeshVertex, &BuiltinShaders::MeshFragment, {}};
  BuiltinProgram lineProgram_{"default line", &BuiltinShaders::LineVertex, &BuiltinShaders::LineFragment, {}};
  BuiltinProgram particleProgram_{
      "default particle", &BuiltinShaders::ParticleVertex, &BuiltinShaders::ParticleFragment, {}};
  BuiltinProgram particleDensityProgram_{
      "particle density", &BuiltinShaders::ParticleVertex, &BuiltinShaders::ParticleDensityFragment, {}};
  PrimitiveMeshes meshes_;
  QuadStream<WorldVertex> stream_;
  std::vector<ParticleDrawItem> particles_;
};

}  // namespace lull
