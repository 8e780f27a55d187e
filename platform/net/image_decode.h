// Decodes a PNG or JPEG held in memory into 8-bit RGBA pixels (stb_image). Other formats are
// refused, as are pictures larger than the limits, so a hostile download cannot claim gigabytes.
//
// Public surface: DecodedImage, ImageDecodeLimits, DecodeImage().
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lull {

struct DecodedImage {
  int width = 0;   // pixels
  int height = 0;  // pixels
  // width * height * 4 bytes, R G B A; the first row is the top of the picture.
  std::vector<uint8_t> rgba;
};

struct ImageDecodeLimits {
  int maxWidth = 8192;   // pixels
  int maxHeight = 8192;  // pixels
};

// True with `out` filled on success; false with `out` untouched and `error` (if given) saying why.
bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage& out, std::string* error = nullptr,
                 const ImageDecodeLimits& limits = {});

}  // namespace lull
