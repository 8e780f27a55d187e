// Draws what one camera sees into the bound target: MeshRenderer shapes (depth-tested, opaque
// first), LineRenderer ribbons facing the camera, then particles as camera-facing quads with the
// soft round splat. Particles add up (additive blending) when the camera renders into a texture,
// the blob camera's case, and blend over the picture (alpha) when it renders to the screen.
// A drawable is seen when the camera's cullingMask has its object's layer bit.
//
// Public surface: ScenePass (Create, Render).
#pragma once

#include <vector>

#include "platform/math/math_types.h"
#include "platform/particles/particle.h"
#include "platform/sdl/gl_shader_program.h"
#include "platform/sdl/primitive_meshes.h"
#include "platform/sdl/quad_stream.h"

namespace lull {

class Camera;
class Engine;
class GpuCache;
class Material;

class ScenePass {
 public:
  // Builds the default programs and buffers; false (error set) when a default program fails.
  bool Create(std::string& error);
  // The camera's view: meshes, lines, particles. Blending and depth state are left disabled.
  void Render(Engine& engine, Camera& camera, bool intoTexture, GpuCache& cache);

 private:
  struct View {
    Matrix4x4 viewProj;
    Vec3 eye, forward, right, up;
    bool orthographic = false;
  };
  void DrawMeshes(Engine& engine, Camera& camera, const View& v, GpuCache& cache);
  void DrawLines(Engine& engine, Camera& camera, const View& v, GpuCache& cache);
  void DrawParticles(Engine& engine, Camera& camera, const View& v, bool intoTexture, GpuCache& cache);
  // Program to draw `material` with (its own, else `fallback`) and whether it is the fallback.
  const GlShaderProgram* ProgramFor(const Material* material, const GlShaderProgram& fallback, GpuCache& cache);

  std::optional<GlShaderProgram> meshProgram_, lineProgram_, particleProgram_;
  PrimitiveMeshes meshes_;
  QuadStream<WorldVertex> stream_;
  std::vector<ParticleDrawItem> particles_;
};

}  // namespace lull
