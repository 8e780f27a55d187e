// A texture a camera renders into. The model is plain data; the GL backend makes the framebuffer.
// Created and destroyed explicitly by its owner; `version` changes whenever it is (re)created, so the
// backend knows to remake its framebuffer.
//
// Public surface: RenderTextureFormat, RenderTexture (width, height, depthBits, format, isCreated,
// version, Create, Release, Resize, gpu).
#pragma once

#include <cstdint>

#include "platform/render/gpu_resource.h"

namespace lull {

// DefaultHDR: the platform's high-dynamic-range colour format (16-bit float per channel on the
// desktop), the default for a camera target; ARGB32: 8 bits per channel; RHalf: one 16-bit float
// channel, red (read back as (r, 0, 0, 1)), a quarter of DefaultHDR's memory and of the work of
// every pixel drawn into it: for one figure per pixel, such as a density. Particles drawn into it
// without a material add their coverage (their alpha) to red, as they add it to alpha elsewhere.
enum class RenderTextureFormat { ARGB32, DefaultHDR, RHalf };

class RenderTexture {
 public:
  static constexpr int kMaxSize = 16384;  // pixels per side

  // Sizes are pixels, clamped to [1, kMaxSize]; depthBits is 0, 16 or 24 (others round to these).
  // Not created yet: Create() (or the first camera that renders into it) makes the framebuffer.
  RenderTexture(int width, int height, int depthBits = 24,
                RenderTextureFormat format = RenderTextureFormat::DefaultHDR);
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }
  RenderTextureFormat format() const { return format_; }
  bool isCreated() const { return created_; }
  // 0 until the first Create(); every Create() (and every Resize() of a created texture) adds one.
  uint32_t version() const { return version_; }

  // (Re)creates the backing framebuffer with the current size and format.
  void Create();
  // Drops the framebuffer; the object stays and can be created again.
  void Release() { created_ = false; }
  // A new size; a created texture is re-created at once (its old contents are lost).
  void Resize(int width, int height);

  GpuResourceSlot gpu;  // backend state, see gpu_resource.h

 private:
  int width_, height_, depthBits_;
  RenderTextureFormat format_;
  bool created_ = false;
  uint32_t version_ = 0;
};

}  // namespace lull
