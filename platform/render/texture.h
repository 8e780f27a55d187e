// A texture with pixels on the CPU side: 8-bit RGBA, row 0 at the bottom (y up, like screen pixels).
// Pixel edits collect until Apply(), which bumps `version` so the backend uploads the texture again.
//
// Public surface: TextureWrapMode, FilterMode, TextureRowOrder, Texture (width, height, name,
// wrapMode, filterMode, GetPixel, SetPixel, SetPixels, GetPixels, LoadRGBA, Apply, version,
// rawRGBA, gpu).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/math/math_types.h"
#include "platform/render/gpu_resource.h"

namespace lull {

// How coordinates outside the texture are read (by GetPixel here and by the sampler on the GPU).
enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };
// Row order of raw RGBA bytes handed to LoadRGBA: decoded pictures come top row first.
enum class TextureRowOrder { TopFirst, BottomFirst };

class Texture {
 public:
  static constexpr int kMaxSize = 8192;  // pixels per side

  // Sizes are pixels, clamped to [1, kMaxSize]; every pixel starts transparent black.
  Texture(int width, int height);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  std::string name;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;
  FilterMode filterMode = FilterMode::Bilinear;

  int width() const { return width_; }
  int height() const { return height_; }

  // x, y in pixels from the bottom-left; outside the texture the wrap mode picks the pixel.
  // Channels come back in steps of 1/255 (8-bit storage).
  Color GetPixel(int x, int y) const;
  // Outside the texture: ignored. Channels are clamped to [0, 1] and rounded to 8 bits.
  void SetPixel(int x, int y, Color c);
  // All pixels, row by row from the bottom; false (nothing changed) unless pixels.size() is
  // width × height.
  bool SetPixels(std::span<const Color> pixels);
  // Fills `out` (width × height entries, bottom row first); false when its size differs.
  bool GetPixels(std::span<Color> out) const;

  // Replaces size and pixels with width × height × 4 bytes of R G B A (a decoded picture) and
  // applies them. False, with the texture unchanged, for a size outside [1, kMaxSize] or a byte
  // count that does not match.
  bool LoadRGBA(int width, int height, std::span<const uint8_t> rgba,
                TextureRowOrder order = TextureRowOrder::TopFirst);

  // Marks the pixels for upload.
  void Apply() { ++version_; }
  // 1 at construction (the blank pixels still need an upload); +1 per Apply or LoadRGBA.
  uint32_t version() const { return version_; }

  // What the backend uploads: width × height × 4 bytes, bottom row first.
  std::span<const uint8_t> rawRGBA() const { return pixels_; }

  GpuResourceSlot gpu;  // backend state, see gpu_resource.h

 private:
  size_t Index(int x, int y) const;
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint32_t version_ = 1;
};

}  // namespace lull
