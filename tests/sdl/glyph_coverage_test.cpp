// Every character a language shows is drawn by a face that has it: the texts of every language file
// and what the program composes around them, with the font that language's texts use. And each CJK
// language is drawn with its own face, not another's that shapes its characters differently.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <utf8proc.h>

#include "localization/localization_manager.h"
#include "platform/desktop/fontconfig_fonts.h"
#include "platform/scene/engine.h"
#include "platform/text/xml_document.h"
#include "platform/ui/font_library.h"

namespace lull {
namespace {

// The desktop's fonts, with the system's fallback faces (the characters the program composes,
// such as the infinity sign, come from them).
EngineServices SystemFonts() {
  EngineServices s;
  s.fonts = std::make_unique<FontconfigFonts>();
  return s;
}

// Code points of UTF-8 text, read by utf8proc (the files are checked to be well-formed UTF-8 by
// the XML reader; an ill-formed byte would stop the walk and fail the test).
std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  for (size_t i = 0; i < s.size();) {
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(p + i, static_cast<utf8proc_ssize_t>(s.size() - i), &cp);
    EXPECT_GT(n, 0) << "ill-formed UTF-8 at byte " << i;
    if (n <= 0) break;
    out.push_back(static_cast<char32_t>(cp));
    i += static_cast<size_t>(n);
  }
  return out;
}

std::string Utf8(char32_t cp) {
  utf8proc_uint8_t buf[4];
  const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buf);
  return std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

std::string ReadAsset(const std::string& name) {
  const char* dir = std::getenv("LULL_ASSETS_DIR");
  std::ifstream in(std::filesystem::path(dir ? dir : "") / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The font a language's texts are drawn with: the scenes switch the languages whose file asks for
// the alternate font to that language's face, the others keep the main font.
const Font& FontOf(const FontLibrary& fonts, SystemLanguage language, bool alternate) {
  return alternate ? fonts.ForLanguage(language) : fonts.main();
}

TEST(GlyphCoverage, EveryCharacterOfEveryLanguageHasAGlyph) {
  const SystemLanguage languages[] = {
      SystemLanguage::English,
      SystemLanguage::Danish,
      SystemLanguage::French,
      SystemLanguage::German,
      SystemLanguage::Italian,
      SystemLanguage::Japanese,
      SystemLanguage::Russian,
      SystemLanguage::Spanish,
      SystemLanguage::Swedish,
      SystemLanguage::ChineseSimplified,
      SystemLanguage::ChineseTraditional,
      SystemLanguage::Chinese,
  };
  // Composed by the program around the texts: times, sizes, the unlimited session length, the
  // ellipsis of a cut text and the separators of the statistics.
  const std::string composed = "0123456789:.,-+# \u221E\u2026";
  Engine engine(SystemFonts());
  engine.log().echoToStderr = false;
  const FontLibrary& fonts = engine.System<FontLibrary>();
  for (SystemLanguage language : languages) {
    const LocalizationManager::LanguageChoice choice = LocalizationManager::FileForLanguage(language);
    SCOPED_TRACE(choice.file);
    XmlDocument document;
    ASSERT_TRUE(document.Parse(ReadAsset(choice.file))) << document.ErrorDescription();
    std::string all = composed;
    bool alternate = false;
    for (XmlNode n = document.DocumentElement().FirstChild(); n; n = n.NextSibling()) {
      const std::string text = LocalizationManager::NormalizeXML(n.TextContent());
      if (n.Attribute("id") == "id_use_alternate_font") alternate = text == "true";
      all += text;
    }
    const Font& font = FontOf(fonts, language, alternate);
    ASSERT_TRUE(font.available()) << font.family();
    std::set<char32_t> missing;
    for (char32_t cp : CodePoints(all))
      if (cp != '\n' && !font.Shows(cp)) missing.insert(cp);
    std::string shown;
    for (char32_t cp : missing) shown += Utf8(cp) + " ";
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters without a glyph in " << font.family() << ": "
                                 << shown;
  }
}

TEST(CjkFaces, EachCjkLanguageHasItsOwnFace) {
  struct Case {
    SystemLanguage language;
    const char* family;
  };
  const Case cases[] = {
      {SystemLanguage::Japanese, "Noto Sans CJK JP"},
      {SystemLanguage::ChineseTraditional, "Noto Sans CJK TC"},
      {SystemLanguage::Chinese, "Noto Sans CJK TC"},  // reads the Traditional file
      {SystemLanguage::ChineseSimplified, "Noto Sans CJK SC"},
      {SystemLanguage::Russian, "Noto Sans"},
      {SystemLanguage::English, "Noto Sans"},
  };
  Engine engine(SystemFonts());
  engine.log().echoToStderr = false;
  const FontLibrary& fonts = engine.System<FontLibrary>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    const Font& font = fonts.ForLanguage(c.language);
    EXPECT_EQ(font.family(), c.family);
    // The face opened is that family's, not another face of the same collection.
    TTF_Font* face = font.Handle(FontStyle::Normal, 48);
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(TTF_FontFaceFamilyName(face), c.family);
  }
}

// Coverage of one character drawn alone at 64 pixels.
std::vector<uint8_t> Picture(const Font& font, const char* utf8) {
  TTF_Font* face = font.Handle(FontStyle::Normal, 64);
  std::vector<uint8_t> out;
  if (!face) return out;
  SDL_Surface* s = TTF_RenderUTF8_Blended(face, utf8, SDL_Color{255, 255, 255, 255});
  if (!s) return out;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return out;
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      out.push_back(static_cast<uint8_t>(static_cast<const uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x] >> 24));
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return out;
}

TEST(CjkFaces, SharedCharactersTakeEachLanguagesShape) {
  // Characters the Japanese, Traditional and Simplified Chinese conventions draw differently, and
  // the ideographic full stop, which sits in the corner in Japanese and Simplified Chinese but in
  // the centre in Traditional.
  Engine engine(SystemFonts());
  engine.log().echoToStderr = false;
  const FontLibrary& fonts = engine.System<FontLibrary>();
  const Font& jp = fonts.ForLanguage(SystemLanguage::Japanese);
  const Font& sc = fonts.ForLanguage(SystemLanguage::ChineseSimplified);
  const Font& tc = fonts.ForLanguage(SystemLanguage::ChineseTraditional);
  struct Case {
    const Font& a;
    const Font& b;
    const char* character;
  };
  const Case cases[] = {
      {jp, sc, "\u76F4"}, {jp, sc, "\u9AA8"}, {tc, sc, "\u9AA8"}, {jp, tc, "\u76F4"}, {tc, sc, "\u3002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.family() + " / " + c.b.family() + ": " + c.character);
    EXPECT_NE(Picture(c.a, c.character), Picture(c.b, c.character));
  }
}

}  // namespace
}  // namespace lull
