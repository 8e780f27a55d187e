// Quads built on the CPU each frame and drawn in a few calls: the vertices of a frame go to the GPU
// in one upload, then ranges of them are drawn (one call per run of quads that share a texture and
// a program). Four vertices per quad (bottom-left, top-left, top-right, bottom-right) and a shared
// index buffer of two triangles each. Storage grows only when a frame needs more quads than any
// frame before it, so a steady frame allocates nothing.
//
// V is the vertex type; it supplies `static void Describe()`, which enables and points the vertex
// attributes for the bound array buffer.
//
// Public surface: QuadStream<V> (Create, Clear, Add, quadCount, Upload, Draw), WorldVertex.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gl/gl_handle.h"
#include "platform/gl/gl_shader_program.h"

namespace lull {

// Particles and lines: world position, texture coordinate, colour (kAttrib* slots).
struct WorldVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
  static void Describe() {
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(kAttribColor);
    glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, sizeof(WorldVertex), reinterpret_cast<void*>(20));
    // Quads face the camera: a shader that asks for a normal gets one pointing back at it.
    glDisableVertexAttribArray(kAttribNormal);
    glVertexAttrib3f(kAttribNormal, 0, 0, -1);
  }
};

template <class V> class QuadStream {
 public:
  void Create(int initialQuads) {
    vao_ = MakeGlVertexArray();
    vbo_ = MakeGlBuffer();
    ibo_ = MakeGlBuffer();
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    V::Describe();
    glBindVertexArray(0);
    Reserve(initialQuads);
  }
  void Clear() { count_ = 0; }
  // Four vertices to fill, in the order bottom-left, top-left, top-right, bottom-right.
  V* Add() {
    if (static_cast<size_t>(count_ + 1) * 4 > vertices_.size()) Reserve(count_ * 2 + 64);
    return &vertices_[static_cast<size_t>(count_++) * 4];
  }
  int quadCount() const { return count_; }
  const V* Quad(int i) const { return &vertices_[static_cast<size_t>(i) * 4]; }
  // Sends this frame's quads to the GPU (one buffer upload).
  void Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    if (gpuQuads_ < capacity_) {
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(V)), nullptr, GL_STREAM_DRAW);
      gpuQuads_ = capacity_;
    }
    if (count_ > 0)
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(static_cast<size_t>(count_) * 4 * sizeof(V)),
                      vertices_.data());
  }
  // One draw call for quads [first, first + n) of the uploaded ones, with the program in use.
  void Draw(int first, int n) const {
    if (n <= 0) return;
    glBindVertexArray(vao_.get());
    glDrawElements(GL_TRIANGLES, n * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 6 * sizeof(uint32_t)));
  }

 private:
  void Reserve(int quads) {
    if (quads <= capacity_) return;
    capacity_ = quads;
    vertices_.resize(static_cast<size_t>(quads) * 4);
    std::vector<uint32_t> idx(static_cast<size_t>(quads) * 6);
    for (size_t q = 0; q < static_cast<size_t>(quads); ++q) {
      auto b = static_cast<uint32_t>(q * 4);
      uint32_t* o = &idx[q * 6];
      o[0] = b;
      o[1] = b + 1;
      o[2] = b + 2;
      o[3] = b;
      o[4] = b + 2;
      o[5] = b + 3;
    }
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
  }

  GlVertexArray vao_;
  GlBuffer vbo_, ibo_;
  std::vector<V> vertices_;
  int count_ = 0;
  int capacity_ = 0;  // quads the CPU storage and index buffer hold
  int gpuQuads_ = 0;  // quads the vertex buffer holds
};

}  // namespace lull
