// The fonts the UI draws with, found on the system at run time (never shipped with the app):
// Noto Sans for Latin, Greek and Cyrillic text, Noto Sans CJK for Chinese and Japanese.
// Surface: main(), alternate(), Find(family). An engine facility: engine.System<FontLibrary>().
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/engine_system.h"
#include "platform/ui/font.h"

namespace lull {

class Engine;

class FontLibrary : public EngineSystem {
 public:
  explicit FontLibrary(Engine& engine);
  ~FontLibrary() override;

  // The default font of every text element.
  const Font& main() const { return *fonts_[0]; }
  // The font for languages whose texts the main font cannot show (Chinese, Japanese).
  const Font& alternate() const { return *fonts_[1]; }
  // A loaded font by family name, or null.
  const Font* Find(std::string_view family) const;

 private:
  std::unique_ptr<Font> Locate(Engine& engine, const char* family, const FontFile (&fallback)[2]);

  bool ttfReady_ = false;
  void* fontconfig_ = nullptr;  // FcConfig*, owned
  std::vector<std::unique_ptr<Font>> fonts_;
};

}  // namespace lull
