/*
 * Generates four shapes on the CPU as indexed triangle lists and keeps each in its own vertex
 * array. Create runs a generator per shape (Sphere, Cube, or Face alone for the two flat ones),
 * passes the result to Upload and records the index count that Draw needs. It needs a current GL
 * context and has to run before Draw, which otherwise draws nothing and returns 0.
 */
#include "platform/gl/primitive_meshes.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/gl/gl_shader_program.h"

namespace lull {

namespace {

// Eight packed floats, 32 bytes. The byte offsets 12 (normal) and 24 (texture coordinate) in
// Upload follow from this order, so both must change together.
struct Vertex {
  float px, py, pz, nx, ny, nz, u, v;
};

void Upload(GlVertexArray& vao, GlBuffer& vbo, GlBuffer& ibo, const std::vector<Vertex>& verts,
            const std::vector<uint16_t>& idx) {
  vao = MakeGlVertexArray();
  vbo = MakeGlBuffer();
  ibo = MakeGlBuffer();
  // Bound before the rest because the vertex array records the index buffer binding and the
  // attribute pointers, each pointer taking the array buffer bound at that moment.
  glBindVertexArray(vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(kAttribPosition);
  glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(kAttribNormal);
  glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(kAttribUv);
  glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(24));
  // No per-vertex colour: the attribute reads as opaque white.
  glDisableVertexAttribArray(kAttribColor);
  // This constant belongs to the context, not to the vertex array, so a later change of it would
  // recolour these shapes too.
  glVertexAttrib4f(kAttribColor, 1, 1, 1, 1);
  glBindVertexArray(0);
}

void Sphere(std::vector<Vertex>& v, std::vector<uint16_t>& idx) {
  const int rings = 16, segments = 24;
  const float pi = 3.14159265358979f;
  for (int r = 0; r <= rings; ++r) {
    float theta = pi * static_cast<float>(r) / rings;  // from +y down to -y
    // One step past the count: the last column repeats the first one's positions with u = 1
    // instead of 0, so the texture wraps cleanly. The grid has 17 × 25 = 425 vertices, which
    // 16-bit indices can address.
    for (int s = 0; s <= segments; ++s) {
      float phi = 2 * pi * static_cast<float>(s) / segments;
      float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
      v.push_back({nx * 0.5f, ny * 0.5f, nz * 0.5f, nx, ny, nz, static_cast<float>(s) / segments,
                   1.f - static_cast<float>(r) / rings});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // b lies one ring below a. For r = 0, s = 0 they are 25 and 0, giving the triangles 0, 25, 1
      // and 1, 25, 26.
      auto a = static_cast<uint16_t>(r * (segments + 1) + s), b = static_cast<uint16_t>(a + segments + 1);
      idx.insert(idx.end(),
                 {a, b, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(a + 1), b, static_cast<uint16_t>(b + 1)});
    }
}

// A face as four corners around the normal.
void Face(std::vector<Vertex>& v, std::vector<uint16_t>& idx, const float (&c)[4][3], float nx, float ny, float nz) {
  // Offsets the indices by the vertices already present, so faces can be appended to one mesh:
  // after two faces, base is 8 and the triangles are 8, 9, 10 and 8, 10, 11.
  auto base = static_cast<uint16_t>(v.size());
  const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) v.push_back({c[i][0], c[i][1], c[i][2], nx, ny, nz, uv[i][0], uv[i][1]});
  idx.insert(idx.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                         static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

// Faces share no corners, since each needs its own normal: 24 vertices and 36 indices.
void Cube(std::vector<Vertex>& v, std::vector<uint16_t>& idx) {
  const float h = 0.5f;
  Face(v, idx, {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}}, 0, 0, -1);
  Face(v, idx, {{h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}}, 0, 0, 1);
  Face(v, idx, {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}, -1, 0, 0);
  Face(v, idx, {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}}, 1, 0, 0);
  Face(v, idx, {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}}, 0, 1, 0);
  Face(v, idx, {{-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}}, 0, -1, 0);
}

}  // namespace

void PrimitiveMeshes::Create() {
  for (int t = 0; t < 4; ++t) {
    std::vector<Vertex> v;
    std::vector<uint16_t> idx;
    switch (static_cast<PrimitiveType>(t)) {
      case PrimitiveType::Sphere:
        Sphere(v, idx);
        break;
      case PrimitiveType::Cube:
        Cube(v, idx);
        break;
      case PrimitiveType::Plane:
        Face(v, idx, {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, 0, 1, 0);
        break;
      case PrimitiveType::Quad:
        Face(v, idx, {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}}, 0, 0, -1);
        break;
    }
    Mesh& m = meshes_[static_cast<size_t>(t)];
    Upload(m.vao, m.vbo, m.ibo, v, idx);
    m.indexCount = static_cast<GLsizei>(idx.size());
  }
}

int PrimitiveMeshes::Draw(PrimitiveType type) const {
  const Mesh& m = meshes_[static_cast<size_t>(type)];
  if (!m.vao) return 0;
  glBindVertexArray(m.vao.get());
  glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr);
  return 1;
}

}  // namespace lull
