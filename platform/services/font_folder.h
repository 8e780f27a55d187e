// Fonts from fixed files: each font name with the files of its regular and bold faces. No
// fallback: what the named faces lack is drawn as their missing-glyph box. The browser's fonts
// (the site's own files) and the engine's own when the backend hands it none (Debian's Noto
// faces where its packages install them).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/font_source.h"

namespace lull {

class FontFolder : public FontSource {
 public:
  struct Entry {
    const char* name;
    FontFaces faces;
  };
  FontFolder(std::vector<Entry> entries, std::string missingHint)
      : entries_(std::move(entries)), missingHint_(std::move(missingHint)) {}
  // Debian's fonts-noto-core and fonts-noto-cjk, where the packages put them.
  static std::unique_ptr<FontFolder> Debian();

  // The entry's files as listed (whether or not they exist); empty paths for an unknown name.
  FontFaces Listed(const char* name) const;
  // The listed files that exist; a missing regular face is the bold one.
  FontFaces Find(const FontRequest& request) override;
  void ForEachFallback(std::string_view, std::string_view, char32_t,
                       const std::function<bool(const FontFile&)>&) const override {}
  std::string_view missingHint() const override { return missingHint_; }

  // A regular file at `path` (an empty path is none).
  static bool Exists(const std::string& path);

 private:
  std::vector<Entry> entries_;
  std::string missingHint_;
};

}  // namespace lull
