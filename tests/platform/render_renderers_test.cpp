// Line and mesh renderers: points in world or local space, widths and colours along the line, and
// the registry the renderer draws from following activation, destruction and scene unloads.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer_registry.h"
#include "platform/scene/engine.h"

namespace lull {
namespace {

template <class T> bool Has(const std::vector<T*>& v, const T* x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

class RenderersTest : public ::testing::Test {
 protected:
  RenderersTest() { engine.log().echoToStderr = false; }
  Engine engine;
};

TEST_F(RenderersTest, LinePointsInWorldOrLocalSpace) {
  Scene& s = engine.CreateEmptyScene();
  SceneObject& o = s.CreateObject("touch0");
  auto& line = o.AddComponent<LineRenderer>();
  engine.ActivateScene();
  ASSERT_EQ(line.positionCount(), 2);
  EXPECT_EQ(line.GetPosition(1), Vec3(0, 0, 1));

  o.transform().localPosition = {1, 2, 3};
  o.transform().localRotation = Quat::AngleAxis(90, {0, 1, 0});
  o.transform().localScale = {2, 2, 2};
  line.SetPosition(0, {4, 5, 6});
  line.SetPosition(1, {1, 0, 0});
  line.SetPosition(2, {9, 9, 9});  // no third point: ignored
  EXPECT_EQ(line.GetPosition(2), Vec3());
  EXPECT_EQ(line.WorldPosition(0), Vec3(4, 5, 6));
  line.useWorldSpace = false;
  Vec3 w = line.WorldPosition(1);  // (1,0,0) scaled by 2, turned to -z, moved by (1,2,3)
  EXPECT_NEAR(w.x, 1, 1e-5f);
  EXPECT_NEAR(w.y, 2, 1e-5f);
  EXPECT_NEAR(w.z, 1, 1e-5f);

  line.startWidth = line.endWidth = 0.1f;
  line.startColor = Color::red();
  line.endColor = Color::green();
  EXPECT_FLOAT_EQ(line.WidthAt(0.7f), 0.1f);
  EXPECT_EQ(line.ColorAt(0.5f), Color(0.5f, 0.5f, 0, 1));
  EXPECT_EQ(line.ColorAt(2), Color::green());

  line.SetPositionCount(5);
  EXPECT_EQ(line.positionCount(), 5);
  EXPECT_EQ(line.GetPosition(4), Vec3());
  EXPECT_EQ(line.GetPosition(1), Vec3(1, 0, 0));  // existing points survive
  line.SetPositionCount(-3);
  EXPECT_EQ(line.positionCount(), 0);
}

TEST_F(RenderersTest, RegistryHoldsExactlyTheActiveRenderers) {
  Scene& s = engine.CreateEmptyScene();
  SceneObject& body = s.CreateObject("Body");
  auto& mesh = body.AddComponent<MeshRenderer>();
  mesh.primitive = PrimitiveType::Sphere;
  SceneObject& rope = s.CreateObject("touch0", &body);
  auto& line = rope.AddComponent<LineRenderer>();
  RendererRegistry& reg = engine.System<RendererRegistry>();
  EXPECT_TRUE(reg.lines().empty());  // not active before the scene is
  engine.ActivateScene();
  EXPECT_TRUE(Has(reg.meshes(), &mesh));
  EXPECT_TRUE(Has(reg.lines(), &line));

  body.SetActive(false);  // takes the child with it
  EXPECT_TRUE(reg.meshes().empty());
  EXPECT_TRUE(reg.lines().empty());
  body.SetActive(true);
  EXPECT_EQ(reg.lines().size(), 1u);
  mesh.SetEnabled(false);
  EXPECT_TRUE(reg.meshes().empty());
  mesh.SetEnabled(true);

  // Destroyed during a frame: gone from the registry at once, before the memory goes at the
  // frame's end, so the renderer never sees a dead line.
  engine.Frame(1.f / 60);
  s.Destroy(rope);
  EXPECT_TRUE(reg.lines().empty());
  engine.Frame(1.f / 60);

  // A line created in a frame shows from the next frame on.
  auto& late = s.CreateObject("touch1").AddComponent<LineRenderer>();
  EXPECT_FALSE(Has(reg.lines(), &late));
  engine.Frame(1.f / 60);
  EXPECT_TRUE(Has(reg.lines(), &late));

  engine.UnloadScene();
  EXPECT_TRUE(reg.lines().empty());
  EXPECT_TRUE(reg.meshes().empty());
}

}  // namespace
}  // namespace lull
