// A texture a camera renders into. The model is plain data; the GL backend makes the framebuffer.
// Created and destroyed explicitly by its owner; `version` changes whenever it is (re)created.
#pragma once

namespace lull {

enum class RenderTextureFormat { ARGB32, DefaultHDR };

class RenderTexture {
 public:
  RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
      : width_(width), height_(height), depthBits_(depthBits), format_(format) {}
  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }
  RenderTextureFormat format() const { return format_; }
  bool isCreated() const { return created_; }
  void Create() { created_ = true; }
  void Release() { created_ = false; }

 private:
  int width_, height_, depthBits_;
  RenderTextureFormat format_;
  bool created_ = false;
};

}  // namespace lull
