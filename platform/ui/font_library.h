// The fonts the UI draws with, found by the engine's FontSource (the backend's: on the desktop the
// system's fonts, never shipped with the app; in the browser the site's own): Noto Sans for Latin,
// Greek and Cyrillic text, and for each CJK language the Noto Sans CJK face of that language
// (Japanese, Traditional and Simplified Chinese shape many characters and place their punctuation
// differently).
// Surface: main(), alternate(), ForLanguage(language), Find(family). An engine facility:
// engine.System<FontLibrary>().
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/scene/device.h"
#include "platform/scene/engine_system.h"
#include "platform/ui/font.h"
#include "platform/services/font_source.h"

namespace lull {

class Engine;

class FontLibrary : public EngineSystem {
 public:
  explicit FontLibrary(Engine& engine);
  ~FontLibrary() override;

  // The default font of every text element.
  const Font& main() const { return *fonts_[0]; }
  // The font for languages whose texts the main font cannot show: the Simplified Chinese face.
  const Font& alternate() const { return *fonts_[1]; }
  // The alternate font of a language: its own CJK face for Japanese and the Chinese languages
  // (Chinese without a script reads the Traditional texts, so it takes the Traditional face), the
  // main font for every other language.
  const Font& ForLanguage(SystemLanguage language) const;
  // A loaded font by family name, or null.
  const Font* Find(std::string_view family) const;

 private:
  std::unique_ptr<Font> Locate(Engine& engine, const FontRequest& request);

  bool ttfReady_ = false;
  std::vector<std::unique_ptr<Font>> fonts_;
};

}  // namespace lull
