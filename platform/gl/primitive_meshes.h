// The built-in shapes of MeshRenderer as GL vertex arrays, made once per context: a UV sphere of
// diameter 1, a unit cube, a 10 × 10 plane in xz facing +y and a unit quad in xy facing −z. Each
// vertex carries a position (kAttribPosition), normal (kAttribNormal) and texture coordinate (kAttribUv).
//
// Public surface: PrimitiveMeshes (Create, Draw).
#pragma once

#include <array>

#include "platform/render/mesh_renderer.h"
#include "platform/gl/gl_handle.h"

namespace lull {

class PrimitiveMeshes {
 public:
  void Create();
  // Draws the shape with the program in use; returns the draw calls made (1).
  int Draw(PrimitiveType type) const;

 private:
  struct Mesh {
    GlVertexArray vao;
    GlBuffer vbo, ibo;
    GLsizei indexCount = 0;
  };
  std::array<Mesh, 4> meshes_;
};

}  // namespace lull
