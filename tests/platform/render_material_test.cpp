// Shaders (uniform discovery, loading by name from the shipped folder) and material parameters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/shader_library.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "tests/testing/scratch_dir.h"

namespace lull {
namespace {

// The raw string opens directly at #version because GLSL allows only whitespace and comments ahead
// of that directive. The declarations probe the uniform scan: a matrix, a precision qualifier
// sitting between "uniform" and the type, and two commented-out uniforms that must not be found.
const char* kVert = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModelViewProjection;   // set by the renderer, not a material parameter
uniform highp float _Scale;
/* uniform vec4 _Commented; */
// uniform float _AlsoCommented;
out vec2 uv;
void main() { uv = aPos.xy; gl_Position = uModelViewProjection * vec4(aPos, 1.0); }
)";

// More forms for the scan: two names in one declaration, a name the vertex stage already declared,
// an array, and a uniform block whose contents must not be listed as properties.
const char* kFrag = R"(#version 330 core
uniform sampler2D _MainTex;
uniform vec4 _Color, _Bottom;
uniform vec4 _Threshold;
uniform float _Scale;            // repeated from the vertex stage
uniform vec4 _Lights[4];
uniform Block { vec4 inBlock; };
in vec2 uv;
out vec4 frag;
void main() { frag = texture(_MainTex, uv) * _Color * _Scale + _Threshold.x + _Bottom; }
)";

// The expected list is compared in order, so it also fixes how the stages merge: vertex uniforms
// first, then fragment ones as declared. _Scale appears in both but is listed once, at its vertex
// position. Neither the block nor inBlock appears.
TEST(ShaderTest, FindsTheUniformsAMaterialCanSet) {
  Shader s("blob", kVert, kFrag);
  std::vector<std::pair<std::string, ShaderPropertyType>> got;
  for (const ShaderProperty& p : s.properties()) got.emplace_back(p.name, p.type);
  using T = ShaderPropertyType;
  EXPECT_EQ(got, (std::vector<std::pair<std::string, ShaderPropertyType>>{
                     {"uModelViewProjection", T::Other},
                     {"_Scale", T::Float},
                     {"_MainTex", T::Texture},
                     {"_Color", T::Vector},
                     {"_Bottom", T::Vector},
                     {"_Threshold", T::Vector},
                     {"_Lights", T::Other},
                 }));
}

TEST(MaterialTest, ParametersOfEachKindSetAndReadBack) {
  Shader s("blob", kVert, kFrag);
  Material m(&s);
  EXPECT_EQ(m.shader(), &s);
  // Declared by the shader: present from the start, reading as zero.
  for (const char* name : {"_MainTex", "_Color", "_Bottom", "_Threshold", "_Scale"})
    EXPECT_TRUE(m.HasProperty(name)) << name;
  // The shader lists these two as Other, and the material makes no parameter from that type.
  // _Commented is absent for a different reason: the scan never found it.
  EXPECT_FALSE(m.HasProperty("uModelViewProjection"));
  EXPECT_FALSE(m.HasProperty("_Lights"));
  EXPECT_FALSE(m.HasProperty("_Commented"));
  EXPECT_EQ(m.GetColor("_Color"), Color());
  EXPECT_EQ(m.GetFloat("_Scale"), 0.f);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(m.GetTexture("_MainTex")));

  Texture tex(4, 4);
  RenderTexture rt(270, 480);
  m.SetColor("_Color", {0.1f, 0.2f, 0.3f, 0.4f});
  m.SetVector("_Threshold", {-1, -2, 0, 0});
  m.SetFloat("_Scale", 7.5f);
  m.SetTexture("_MainTex", &rt);
  m.SetTexture("_Extra", &tex);  // not declared: added
  EXPECT_EQ(m.GetColor("_Color"), Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(m.GetVector("_Threshold"), Vec4(-1, -2, 0, 0));
  EXPECT_EQ(m.GetFloat("_Scale"), 7.5f);
  // A texture parameter holds one of several pointer types, and std::get throws if another is
  // stored, so this checks the kind as well as the address.
  EXPECT_EQ(std::get<RenderTexture*>(m.GetTexture("_MainTex")), &rt);
  EXPECT_EQ(TextureRefWidth(m.GetTexture("_MainTex")), 270);
  EXPECT_EQ(std::get<Texture*>(m.GetTexture("_Extra")), &tex);
  EXPECT_TRUE(m.HasProperty("_Extra"));

  // Colours and vectors are the same four floats to the shader; other kinds read as zero.
  EXPECT_EQ(m.GetVector("_Color"), Vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(m.GetColor("_Threshold"), Color(-1, -2, 0, 0));
  EXPECT_EQ(m.GetFloat("_Color"), 0.f);
  EXPECT_EQ(m.GetColor("_Scale"), Color());
  EXPECT_FALSE(IsSet(m.GetTexture("_Scale")));

  // Re-setting replaces in place; clearing a texture leaves the parameter without one.
  size_t before = m.properties().size();
  m.SetFloat("_Scale", 2);
  m.SetTexture("_MainTex", nullptr);
  EXPECT_EQ(m.properties().size(), before);
  EXPECT_EQ(m.GetFloat("_Scale"), 2.f);
  EXPECT_FALSE(IsSet(m.GetTexture("_MainTex")));
  EXPECT_TRUE(m.HasProperty("_MainTex"));

  // A copy is independent.
  Material copy = m;
  copy.SetFloat("_Scale", 9);
  EXPECT_EQ(m.GetFloat("_Scale"), 2.f);
}

TEST(MaterialTest, WithoutAShaderOnlySetParametersExist) {
  Material m(nullptr);
  EXPECT_EQ(m.shader(), nullptr);
  EXPECT_FALSE(m.HasProperty("_Color"));
  m.SetColor("_Color", Color::red());
  EXPECT_TRUE(m.HasProperty("_Color"));
  EXPECT_EQ(m.GetColor("_Color"), Color::red());
}

// Writes shader files into a scratch folder and starts an engine whose assets root is that folder,
// so the library reads real files.
class ShaderLibraryTest : public ::testing::Test {
 protected:
  // Echo is off only to keep expected messages out of the test output; the log still keeps its
  // lines, and LogLines counts them.
  ShaderLibraryTest() : engine(MakeServices(root)) { engine.log().echoToStderr = false; }
  // Static because it runs while the engine member is still being built. Each temporary stream
  // closes at the end of its statement, so the files are complete before the engine exists.
  static EngineServices MakeServices(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "shaders");
    std::ofstream(root / "shaders" / "blob.vert") << kVert;
    std::ofstream(root / "shaders" / "blob.frag") << kFrag;
    std::ofstream(root / "shaders" / "half.vert") << kVert;  // no fragment stage
    EngineServices s;
    s.assetsRoot = root.string();
    return s;
  }
  int LogLines() { return static_cast<int>(engine.log().lines().size()); }
  // Declaration order matters: root comes from scratch, and the engine is built from root.
  // Destruction runs in reverse, so the engine is gone before the scratch folder object.
  lull::testing::ScratchDir scratch{"shaders"};
  std::filesystem::path root = scratch.path();
  Engine engine;
};

TEST_F(ShaderLibraryTest, LoadsOnceByNameAndKeepsTheShader) {
  ShaderLibrary& lib = engine.System<ShaderLibrary>();
  Shader* s = lib.Find("blob");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name(), "blob");
  EXPECT_EQ(s->vertexSource(), kVert);
  EXPECT_EQ(s->fragmentSource(), kFrag);
  // Later edits of the files do not matter: the first load is kept, and pointers stay valid.
  std::ofstream(root / "shaders" / "blob.frag") << "changed";
  EXPECT_EQ(lib.Find("blob"), s);
  EXPECT_EQ(s->fragmentSource(), kFrag);
  EXPECT_EQ(&engine.System<ShaderLibrary>(), &lib);
  EXPECT_EQ(LogLines(), 0);
}

TEST_F(ShaderLibraryTest, MissingOrMalformedShadersGiveNullAndOneLogLine) {
  ShaderLibrary& lib = engine.System<ShaderLibrary>();
  struct Case {
    const char* name;
    const char* logStart;
  };
  // "nothere" fails on the vertex file, which shows that stage is opened first; "half" gets past
  // it and fails on the fragment file. The last two are refused for the name itself, with a
  // different message.
  const Case cases[] = {
      {"nothere", "Shader \"nothere\" not found: Couldn't open shaders/nothere.vert"},
      {"half", "Shader \"half\" not found: Couldn't open shaders/half.frag"},
      {"../blob", "Shader name is not valid: \"../blob\""},
      {"", "Shader name is not valid: \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.log().Clear();
    EXPECT_EQ(lib.Find(c.name), nullptr);
    // ASSERT rather than EXPECT, since the next line indexes the first entry and must not run on
    // an empty log.
    ASSERT_EQ(LogLines(), 1);
    EXPECT_EQ(engine.log().lines()[0].line, c.logStart);
  }
  // A missing shader is remembered: asking again neither logs nor reads.
  engine.log().Clear();
  // Both files now exist, so a second read would succeed; the null below shows the earlier miss is
  // what answers.
  std::ofstream(root / "shaders" / "nothere.vert") << kVert;
  std::ofstream(root / "shaders" / "nothere.frag") << kFrag;
  EXPECT_EQ(lib.Find("nothere"), nullptr);
  EXPECT_EQ(LogLines(), 0);
  // Remembered misses are not counted, only shaders that exist.
  EXPECT_EQ(lib.count(), 0);

  // Shaders built in code fill a name, and the first one stays.
  Shader& added = lib.Add("nothere", kVert, kFrag);
  // Add replaces the remembered miss, so Find now returns the new shader. A second Add under that
  // name returns the same object and drops its empty sources, leaving the count at 1.
  EXPECT_EQ(lib.Find("nothere"), &added);
  EXPECT_EQ(&lib.Add("nothere", "", ""), &added);
  EXPECT_EQ(added.fragmentSource(), kFrag);
  EXPECT_EQ(lib.count(), 1);
}

}  // namespace
}  // namespace lull
