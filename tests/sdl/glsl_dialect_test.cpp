// One shader source for both backends: GlslSource puts each backend's first lines in front.
#include "platform/gl/glsl_dialect.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/gl/builtin_shaders.h"

namespace lull {
namespace {

// Checks that GlslSource swaps a leading version line for the backend's header, or adds the header
// where there is none, first on small strings and then on the renderer's built-in shaders and the
// files in assets/shaders. The first test pins the exact header text, which the second then relies
// on as the expected prefix.
TEST(GlslDialect, FirstLinesPerBackend) {
  const std::string es(GlslHeader(GlApi::Es30)), core(GlslHeader(GlApi::Core33));
  EXPECT_EQ(es, "#version 300 es\nprecision highp float;\nprecision highp int;\n");
  EXPECT_EQ(core, "#version 330 core\n");
  // Blank space before the version line goes with it, and so does that line's own ending, while
  // later line ends stay: the "\r\n" after "in vec2 p;" survives. A comment ahead of the version
  // line stops the replacement, and the source comes back unchanged with no header added.
  const struct {
    const char* name;
    std::string in, esOut, coreOut;
  } cases[] = {
      {"no version line", "void main() {}\n", es + "void main() {}\n", core + "void main() {}\n"},
      {"desktop version line", "#version 330 core\nvoid main() {}\n", es + "void main() {}\n",
       core + "void main() {}\n"},
      {"blank space first", "\n  \t#version 330\nout vec4 c;\n", es + "out vec4 c;\n", core + "out vec4 c;\n"},
      {"windows line ends", "#version 330 core\r\nin vec2 p;\r\n", es + "in vec2 p;\r\n", core + "in vec2 p;\r\n"},
      {"version line alone", "#version 330 core", es, core},
      {"version after a comment", "// a comment\n#version 330 core\n", "// a comment\n#version 330 core\n",
       "// a comment\n#version 330 core\n"},
      {"empty", "", es, core},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GlslSource(c.in, GlApi::Es30), c.esOut) << c.name;
    EXPECT_EQ(GlslSource(c.in, GlApi::Core33), c.coreOut) << c.name;
  }
}

// Every program the renderer builds must begin with exactly one version line: the driver rejects
// a second one or one that is not first.
TEST(GlslDialect, EveryRendererShaderGetsOneVersionLine) {
  std::vector<std::string> sources = {BuiltinShaders::UiVertex(),       BuiltinShaders::UiFragment(),
                                      BuiltinShaders::ParticleVertex(), BuiltinShaders::ParticleFragment(),
                                      BuiltinShaders::MeshVertex(),     BuiltinShaders::MeshFragment(),
                                      BuiltinShaders::LineVertex(),     BuiltinShaders::LineFragment()};
  for (const char* file : {"blob.vert", "blob.frag", "test_blob.vert", "test_blob.frag"}) {
    std::ifstream f(std::string(LULL_SOURCE_TREE) + "/assets/shaders/" + file);
    // Stops here because an unopened file would give an empty source, which becomes just the
    // header and would pass both checks below.
    ASSERT_TRUE(f) << file;
    std::stringstream ss;
    ss << f.rdbuf();
    sources.push_back(ss.str());
  }
  for (GlApi api : {GlApi::Es30, GlApi::Core33}) {
    for (const std::string& s : sources) {
      std::string out = GlslSource(s, api);
      // With a start position of 0, rfind can match only at the very beginning, so this is a
      // starts-with test.
      EXPECT_EQ(out.rfind(GlslHeader(api), 0), 0u) << s.substr(0, 40);
      // The search begins at 1 to step over the header's own "#version" at 0; any further one
      // fails, even inside a comment.
      EXPECT_EQ(out.find("#version", 1), std::string::npos) << s.substr(0, 40);
    }
  }
}

}  // namespace
}  // namespace lull
