// Fonts from fixed files (the browser's, and the engine's own without a backend's): only files
// that exist are faces, a missing regular face is taken from the bold one, and the engine's
// FontLibrary finds its fonts through the source it was handed, saying which one is missing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/scene/engine.h"
#include "platform/services/font_folder.h"
#include "platform/ui/font_library.h"
#include "tests/testing/scratch_dir.h"

namespace lull::testing {
namespace {

TEST(FontFolder, FindsOnlyFilesThatExistAndStandsTheBoldInForAMissingRegular) {
  ScratchDir dir("fonts");
  const std::string regular = dir.file("R.ttf").string(), bold = dir.file("B.ttf").string(),
                    gone = dir.file("gone.ttf").string();
  std::ofstream(regular) << "r";
  std::ofstream(bold) << "b";
  FontFolder folder({{"Both", {{regular, 0}, {bold, 2}}},
                     {"Bold only", {{gone, 0}, {bold, 1}}},
                     {"Regular only", {{regular, 3}, {gone, 0}}},
                     {"Neither", {{gone, 0}, {gone, 0}}},
                     {"Folder", {{dir.path().string(), 0}, {"", 0}}}},
                    "hint");
  struct Case {
    const char* name;
    std::string regular;
    long regularIndex;
    std::string bold;
  };
  const Case cases[] = {
      {"Both", regular, 0, bold}, {"Bold only", bold, 1, bold}, {"Regular only", regular, 3, ""},
      {"Neither", "", 0, ""},     {"Folder", "", 0, ""},        {"Unknown", "", 0, ""},
  };
  for (const Case& c : cases) {
    const FontFaces f = folder.Find({"family", "", c.name});
    EXPECT_EQ(f.regular.path, c.regular) << c.name;
    EXPECT_EQ(f.regular.index, c.regularIndex) << c.name;
    EXPECT_EQ(f.bold.path, c.bold) << c.name;
  }
}

TEST(FontFolder, TheEngineTakesItsFontsFromTheSourceItIsHanded) {
  const FontFaces debian = FontFolder::Debian()->Listed("Noto Sans");
  ASSERT_TRUE(FontFolder::Exists(debian.regular.path)) << "Noto Sans (fonts-noto-core) is not installed";
  EngineServices services;
  services.fonts =
      std::make_unique<FontFolder>(std::vector<FontFolder::Entry>{{"Noto Sans", debian}}, "not in this test's folder");
  Engine engine(std::move(services));
  engine.log().echoToStderr = false;
  const FontLibrary& fonts = engine.System<FontLibrary>();
  EXPECT_TRUE(fonts.main().available());
  EXPECT_EQ(fonts.main().file(FontStyle::Normal).path, debian.regular.path);
  EXPECT_FALSE(fonts.alternate().available());
  EXPECT_TRUE(engine.log().Contains("Font library: font not found: Noto Sans CJK SC (not in this test's folder)"));
  EXPECT_FALSE(engine.log().Contains("Font library: font not found: Noto Sans (not in this test's folder)"));
}

}  // namespace
}  // namespace lull::testing
