/*
 * Appends labels to a fixed array, dropping calls past the 32nd and cutting text to 127 bytes plus
 * terminator.
 */
#include "platform/scene/overlay.h"

#include <algorithm>

namespace lull {

void Overlay::DrawLabel(Rect rect, std::string_view text) {
  if (count_ == kMaxLabels) return;
  Label& l = labels_[count_++];
  l.rect = rect;
  l.color = color;
  size_t n = std::min(text.size(), kMaxText - 1);
  std::copy_n(text.data(), n, l.text.data());
  l.text[n] = '\0';
}

}  // namespace lull
