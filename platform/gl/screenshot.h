// Reads what has been drawn into the default framebuffer (the window's back buffer, before the
// swap) and writes it as a PNG. GL rows run bottom-up; the PNG's run top-down, so rows are flipped.
//
// Public surface: Screenshot (Capture, WritePng, Pixel, width, height, rgba).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/math_types.h"

namespace lull {

class Screenshot {
 public:
  // Reads width × height pixels of the bound read framebuffer's back buffer, RGBA8.
  void Capture(int width, int height);
  // False, with `error` set, when the file cannot be written.
  bool WritePng(const std::string& path, std::string& error) const;

  int width() const { return width_; }
  int height() const { return height_; }
  // x, y from the top-left corner (image order); clamped to the picture.
  Color Pixel(int x, int y) const;
  const std::vector<uint8_t>& rgba() const { return rgba_; }  // top row first

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> rgba_;
  std::vector<uint8_t> row_;
};

}  // namespace lull
