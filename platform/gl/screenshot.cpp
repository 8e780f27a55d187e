#include "platform/gl/screenshot.h"

#include "platform/gl/gl_api.h"

#include <algorithm>
#include <cstring>
#include <string>

// Static functions: another program part (a test helper) may carry its own copy of the writer.
#define STBIW_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "platform/services/safe_file_writer.h"
#include "platform/text/shown_value.h"

namespace lull {

void Screenshot::Capture(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  size_t stride = static_cast<size_t>(width_) * 4;
  rgba_.resize(stride * static_cast<size_t>(height_));
  row_.resize(stride);
  if (rgba_.empty()) return;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
  for (int y = 0; y < height_ / 2; ++y) {
    uint8_t* a = rgba_.data() + stride * static_cast<size_t>(y);
    uint8_t* b = rgba_.data() + stride * static_cast<size_t>(height_ - 1 - y);
    std::memcpy(row_.data(), a, stride);
    std::memcpy(a, b, stride);
    std::memcpy(b, row_.data(), stride);
  }
  // The window has no alpha channel worth keeping: a PNG viewer would show holes where the
  // blending left alpha below one.
  for (size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 255;
}

bool Screenshot::WritePng(const std::string& path, std::string& error) const {
  if (rgba_.empty()) {
    error = "nothing captured";
    return false;
  }
  std::string png;
  auto append = [](void* into, void* data, int size) {
    static_cast<std::string*>(into)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width_, height_, 4, rgba_.data(), width_ * 4)) {
    error = "cannot encode the picture for " + ShownValue(path);
    return false;
  }
  // A path the user named: written whole beside it and renamed over it, nothing planted followed.
  const SafeFileWriter::Result written = SafeFileWriter().Replace(path, png);
  if (!written.ok) error = written.error;
  return written.ok;
}

Color Screenshot::Pixel(int x, int y) const {
  if (rgba_.empty()) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = rgba_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

}  // namespace lull
