// Camera math: rays through screen points, projection back to pixels (screen or target texture),
// the projection matrix the GL backend uses, layers and render order.
#include <gtest/gtest.h>

#include <vector>

#include "platform/math/mathf.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/scene/engine.h"

namespace lull {
namespace {

// Checks a camera's conversions between world points, rays and pixels, both against each other and
// against values worked out by hand. The fixture builds an engine with one active scene and one
// camera, and three of the tests run the same checks over a table of perspective and orthographic
// poses. Those loops change the shared camera in place, so each pass sets pose and projection
// again before measuring. The other tests keep the starting pose and vary the target texture,
// aspect or culling mask.
void ExpectNear(Vec3 a, Vec3 b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  // Objects are added after the scene is created, and activation comes last, with the camera
  // already in place. The camera sits 10 units behind the world origin, so the origin reads as
  // depth 10 in tests that keep this pose.
  CameraTest() {
    engine.log().echoToStderr = false;
    Scene& s = engine.CreateEmptyScene();
    SceneObject& o = s.CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.transform().localPosition = {0, 0, -10};
    cam = &o.AddComponent<Camera>();
    engine.ActivateScene();
  }
  // Sets local values, which are also world values because the camera's object has no parent. The
  // tests rely on this when they compare rays with a case's position.
  void Pose(Vec3 position, Quat rotation) {
    cam->transform().localPosition = position;
    cam->transform().localRotation = rotation;
  }
  Engine engine;  // 1080 × 1920 screen
  Camera* cam = nullptr;
};

struct PoseCase {
  const char* name;
  Vec3 position;
  Quat rotation;
  bool orthographic;
};

// Without rotation, a mix-up of camera and world axes would go unnoticed; the two turned cases
// expose it, one for each projection.
const PoseCase kPoses[] = {
    {"looking +z", {0, 0, -10}, Quat::identity(), false},
    {"turned and tilted", {1, 2, -5}, Quat::Euler(-20, 30, 10), false},
    {"orthographic, turned", {3, -1, -8}, Quat::Euler(15, -40, 0), true},
};

TEST_F(CameraTest, CentrePixelRayIsTheForwardAxisAndProjectsBackWithItsDepth) {
  for (const PoseCase& c : kPoses) {
    SCOPED_TRACE(c.name);
    Pose(c.position, c.rotation);
    cam->orthographic = c.orthographic;
    Vec3 forward = cam->transform().forward();
    Ray r = cam->ScreenPointToRay({540, 960, 0});
    ExpectNear(r.direction, forward, 1e-5f, "direction");
    ExpectNear(r.origin, c.position + forward * cam->nearClipPlane, 1e-4f, "origin on the near plane");
    // Depth counts from the camera's position, not from the near plane: 7 units along the axis
    // read as 7.
    Vec3 sp = cam->WorldToScreenPoint(c.position + forward * 7.f);
    ExpectNear(sp, {540, 960, 7}, 1e-3f, "screen point and depth");
  }
}

TEST_F(CameraTest, RaysThroughAnyPixelProjectBackToThatPixel) {
  const Vec2 pixels[] = {{0, 0}, {1080, 1920}, {100, 1500}, {800, 300}, {1079, 1}};
  for (const PoseCase& c : kPoses) {
    SCOPED_TRACE(c.name);
    Pose(c.position, c.rotation);
    cam->orthographic = c.orthographic;
    Vec3 forward = cam->transform().forward();
    for (Vec2 px : pixels) {
      Ray r = cam->ScreenPointToRay({px.x, px.y, 0});
      EXPECT_NEAR(Vec3::Dot(r.origin - c.position, forward), cam->nearClipPlane, 1e-4f) << "origin on the near plane";
      Vec3 p = r.GetPoint(12);
      // An off-centre perspective ray leans away from the axis, so 12 units along it add less than
      // 12 to the depth. The expected depth is therefore the part of the offset that lies along
      // forward.
      float depth = Vec3::Dot(p - c.position, forward);
      ExpectNear(cam->WorldToScreenPoint(p), {px.x, px.y, depth}, 0.05f, "round trip");
    }
  }
}

TEST_F(CameraTest, WithATargetTexturePixelsAreTexturePixels) {
  RenderTexture rt(270, 480);
  Vec3 offAxis{1.5f, -2.f, 4.f};
  // Must be taken before the texture is set, while pixels still mean screen pixels.
  Vec3 onScreen = cam->WorldToScreenPoint(offAxis);
  cam->targetTexture = &rt;
  EXPECT_EQ(cam->pixelWidth(), 270);
  EXPECT_EQ(cam->pixelHeight(), 480);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {135, 240, 10}, 1e-3f, "centre");
  // Same aspect, quarter size: every projection scales by exactly 1/4.
  ExpectNear(cam->WorldToScreenPoint(offAxis), {onScreen.x / 4, onScreen.y / 4, onScreen.z}, 1e-3f, "off axis");

  // The pointer at screen pixel (540, 960) rescaled to the texture, as the touch sensor does,
  // gives the ray along the camera's axis.
  Vec3 pointer{540, 960, 0};
  Vec3 mouse{pointer.x * 270.f / 1080.f, pointer.y * 480.f / 1920.f, pointer.z};
  Ray r = cam->ScreenPointToRay(mouse);
  ExpectNear(r.direction, {0, 0, 1}, 1e-5f, "pointer ray");
}

TEST_F(CameraTest, AnExplicitAspectOverridesTheTargetsShape) {
  RenderTexture rt(200, 200);
  cam->targetTexture = &rt;
  cam->SetAspect(2.f);
  // A point as far to the side as the vertical half-angle reaches lands on the edge of a square
  // view; with the view twice as wide it lands half way there.
  float tanHalf = std::tan(30.f * mathf::kDeg2Rad);
  // At depth 10 the point lies 10 · tan 30° ≈ 5.77 to the side. Aspect 2 makes the half width
  // 11.55, so x is 0.75 of 200 pixels, or 150; after the reset the half width is 5.77 and x is
  // 200.
  Vec3 sp = cam->WorldToScreenPoint({tanHalf * 10.f, 0, 0});
  EXPECT_NEAR(sp.x, 150.f, 1e-2f);
  cam->ResetAspect();
  EXPECT_NEAR(cam->WorldToScreenPoint({tanHalf * 10.f, 0, 0}).x, 200.f, 1e-2f);
}

TEST_F(CameraTest, CanvasPositionOfAPointProjectedToTheScreenCentre) {
  // The reference screen of 1080 × 1920 is 639 × 1136 units, centred at (319.5, 568).
  auto toCanvas = [&](Vec3 world) {
    Vec3 sp = cam->WorldToScreenPoint(world);
    // The size is read on each call, so one lambda serves both targets: 540 · 639 / 1080 and 135 ·
    // 639 / 270 both give 319.5, which the offset brings to 0.
    float w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    return Vec3{sp.x * 639.f / w - 319.5f, sp.y * 1136.f / h - 568.f, sp.z};
  };
  Vec3 sp = cam->WorldToScreenPoint({0, 0, 0});
  ExpectNear(sp, {540, 960, 10}, 1e-3f, "screen pixel");
  ExpectNear(toCanvas({0, 0, 0}), {0, 0, 10}, 1e-3f, "canvas, screen");
  RenderTexture rt(270, 480);
  cam->targetTexture = &rt;
  ExpectNear(toCanvas({0, 0, 0}), {0, 0, 10}, 1e-3f, "canvas, render texture");
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithTheViewportMath) {
  const Vec3 points[] = {{0, 0, 0}, {2, -3, 5}, {-4, 1, 20}};
  for (const PoseCase& c : kPoses) {
    SCOPED_TRACE(c.name);
    Pose(c.position, c.rotation);
    cam->orthographic = c.orthographic;
    Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (Vec3 p : points) {
      Vec4 clip = vp * Vec4{p.x, p.y, p.z, 1};
      Vec3 vpPoint = cam->WorldToViewportPoint(p);
      // Dividing by w gives −1 to 1 across the view; halving and adding 0.5 turns that into the
      // viewport's 0 to 1.
      EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, vpPoint.x, 1e-4f);
      EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, vpPoint.y, 1e-4f);
    }
    // Depth: the near plane maps to −1 and the far plane to +1.
    Vec3 f = cam->transform().forward();
    Vec3 nearP = c.position + f * cam->nearClipPlane, farP = c.position + f * cam->farClipPlane;
    Vec4 cn = vp * Vec4{nearP.x, nearP.y, nearP.z, 1}, cf = vp * Vec4{farP.x, farP.y, farP.z, 1};
    EXPECT_NEAR(cn.z / cn.w, -1.f, 1e-4f);
    EXPECT_NEAR(cf.z / cf.w, 1.f, 1e-3f);
  }
}

TEST_F(CameraTest, CullingMaskSelectsLayersAndCamerasSortByDepthStably) {
  cam->cullingMask = Camera::LayerBit(8);
  EXPECT_TRUE(cam->Draws(8));
  EXPECT_FALSE(cam->Draws(0));
  // Layers outside the mask's bits, such as 32 and −1, must match nothing rather than wrap round
  // to a real layer.
  EXPECT_FALSE(cam->Draws(32));
  EXPECT_EQ(Camera::LayerBit(-1), 0u);
  cam->object().layer = 8;
  EXPECT_TRUE(cam->Draws(cam->object()));

  Scene& s = *engine.scene();
  std::vector<Camera*> list;
  const float depths[] = {1, -1, 1, 0};
  for (float d : depths) {
    Camera& c = s.CreateObject("c").AddComponent<Camera>();
    c.depth = d;
    list.push_back(&c);
  }
  std::vector<Camera*> sorted = list;
  Camera::SortByDepth(sorted);
  // Ascending depth: −1, 0, then the two cameras at 1 in creation order, index 0 before index 2.
  EXPECT_EQ(sorted, (std::vector<Camera*>{list[1], list[3], list[0], list[2]}));
}

}  // namespace
}  // namespace lull
