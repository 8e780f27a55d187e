// The browser build hands the desktop renderer's GLSL 3.30 to WebGL2 through EsShaderSource.
#include "platform/web/gl/es_shader_source.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/sdl/builtin_shaders.h"

namespace lull::web {
namespace {

// One version line turns into three lines. GLSL ES gives fragment shaders no default precision for
// floats, so without the second line a plain float declaration there does not compile.
constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

TEST(EsShaderSource, RewritesTheVersionLineOnly) {
  // Blank space before the version line goes with it, since ES wants the directive at the very
  // start. The line's own ending is dropped as well, "\r\n" included, while later line endings
  // stay as they were. A text whose first content is something else comes back unchanged, even if
  // a version line follows.
  const struct {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"desktop core", "#version 330 core\nvoid main() {}\n", std::string(kEsHeader) + "void main() {}\n"},
      {"blank space first", "\n  \t#version 330\nout vec4 c;\n", std::string(kEsHeader) + "out vec4 c;\n"},
      {"windows line ends", "#version 330 core\r\nin vec2 p;\r\n", std::string(kEsHeader) + "in vec2 p;\r\n"},
      {"version line alone", "#version 330 core", kEsHeader},
      {"no version line", "void main() {}\n", "void main() {}\n"},
      {"version later", "// a comment\n#version 330 core\n", "// a comment\n#version 330 core\n"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EsShaderSource(c.in), c.out) << c.name;
}

// Every program the renderer builds must come out as ES: the driver rejects a second version line
// or one that is not first.
TEST(EsShaderSource, EveryRendererShaderBecomesEs) {
  std::vector<std::string> sources = {BuiltinShaders::UiVertex(),       BuiltinShaders::UiFragment(),
                                      BuiltinShaders::ParticleVertex(), BuiltinShaders::ParticleFragment(),
                                      BuiltinShaders::MeshVertex(),     BuiltinShaders::MeshFragment(),
                                      BuiltinShaders::LineVertex(),     BuiltinShaders::LineFragment()};
  for (const char* file : {"blob.vert", "blob.frag", "test_blob.vert", "test_blob.frag"}) {
    // The path starts at the source tree, so the test does not depend on the folder it is run
    // from.
    std::ifstream f(std::string(LULL_SOURCE_TREE) + "/assets/shaders/" + file);
    ASSERT_TRUE(f) << file;
    std::stringstream ss;
    ss << f.rdbuf();
    sources.push_back(ss.str());
  }
  for (const std::string& s : sources) {
    std::string es = EsShaderSource(s);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check. A source without a version line passes through unchanged and would fail here.
    EXPECT_EQ(es.rfind(kEsHeader, 0), 0u) << s.substr(0, 40);
    // The search starts at 1 to step over the header's own directive at 0.
    EXPECT_EQ(es.find("#version", 1), std::string::npos) << s.substr(0, 40);
  }
}

}  // namespace
}  // namespace lull::web
