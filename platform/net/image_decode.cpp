#include "platform/net/image_decode.h"

#include <climits>
#include <cstring>

// The one translation unit that holds stb_image's implementation. Only the two formats the app
// downloads are compiled in, and nothing reads files behind the caller's back.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS (1 << 16)
#include <stb_image.h>

namespace lull {

bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage& out, std::string* error,
                 const ImageDecodeLimits& limits) {
  auto fail = [error](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
  };
  if (bytes.empty()) return fail("empty picture data");
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return fail("picture data too large");
  const int size = static_cast<int>(bytes.size());

  int width = 0;
  int height = 0;
  int channels = 0;
  // The header alone tells the size, so an oversized picture is refused before any pixel memory
  // is reserved for it.
  if (stbi_info_from_memory(bytes.data(), size, &width, &height, &channels) == 0) {
    const char* reason = stbi_failure_reason();
    return fail(std::string("not a PNG or JPEG picture") + (reason != nullptr ? std::string(": ") + reason : ""));
  }
  if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight) {
    return fail("picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels exceeds the limit of " +
                std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight));
  }

  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &width, &height, &channels, 4);
  if (pixels == nullptr) {
    const char* reason = stbi_failure_reason();
    return fail(std::string("picture could not be decoded") + (reason != nullptr ? std::string(": ") + reason : ""));
  }
  const size_t byteCount = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  out.width = width;
  out.height = height;
  out.rgba.assign(pixels, pixels + byteCount);
  stbi_image_free(pixels);
  return true;
}

}  // namespace lull
