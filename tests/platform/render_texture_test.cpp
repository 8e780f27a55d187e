// Textures with pixels (row order, wrap modes, uploads by version), the procedural splat and
// gradient strip, and render textures' versions and backend state across re-creation.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/gpu_resource.h"
#include "platform/render/gradient.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture.h"

namespace lull {
namespace {

void ExpectColor(Color got, Color want, float tol = 0.5f / 255 + 1e-6f) {
  EXPECT_NEAR(got.r, want.r, tol);
  EXPECT_NEAR(got.g, want.g, tol);
  EXPECT_NEAR(got.b, want.b, tol);
  EXPECT_NEAR(got.a, want.a, tol);
}

// 3 × 2 pixels as a decoder delivers them: top row first.
const std::vector<uint8_t> kTopFirst = {
    10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255,  // top row
    40, 0, 0, 255, 50, 0, 0, 255, 60, 0, 0, 128,  // bottom row
};

TEST(TextureTest, DecodedPicturesAreStoredBottomRowFirst) {
  Texture t(1, 1);
  uint32_t v = t.version();
  ASSERT_TRUE(t.LoadRGBA(3, 2, kTopFirst));
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 2);
  EXPECT_EQ(t.version(), v + 1);
  ExpectColor(t.GetPixel(0, 0), {40 / 255.f, 0, 0, 1});  // bottom-left
  ExpectColor(t.GetPixel(2, 0), {60 / 255.f, 0, 0, 128 / 255.f});
  ExpectColor(t.GetPixel(0, 1), {10 / 255.f, 0, 0, 1});  // top-left
  EXPECT_EQ(t.rawRGBA()[0], 40);                         // the upload starts with the bottom row too

  Texture b(1, 1);
  ASSERT_TRUE(b.LoadRGBA(3, 2, kTopFirst, TextureRowOrder::BottomFirst));
  ExpectColor(b.GetPixel(0, 0), {10 / 255.f, 0, 0, 1});

  // A byte count that does not match the size, or a size out of range, changes nothing.
  std::vector<uint8_t> shortData(kTopFirst.begin(), kTopFirst.end() - 1);
  EXPECT_FALSE(t.LoadRGBA(3, 2, shortData));
  EXPECT_FALSE(t.LoadRGBA(0, 2, {}));
  EXPECT_FALSE(t.LoadRGBA(Texture::kMaxSize + 1, 1, std::vector<uint8_t>((Texture::kMaxSize + 1) * 4)));
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.version(), v + 1);
  ExpectColor(t.GetPixel(0, 0), {40 / 255.f, 0, 0, 1});
}

TEST(TextureTest, CoordinatesOutsideFollowTheWrapMode) {
  Texture t(1, 1);
  ASSERT_TRUE(t.LoadRGBA(3, 2, kTopFirst));
  struct Case {
    TextureWrapMode mode;
    int x, y;
    uint8_t red;  // red byte of the pixel read
  };
  const Case cases[] = {
      {TextureWrapMode::Clamp, -1, 0, 40},  {TextureWrapMode::Clamp, 5, 0, 60},    {TextureWrapMode::Clamp, 1, 9, 20},
      {TextureWrapMode::Clamp, -3, -3, 40}, {TextureWrapMode::Repeat, -1, 0, 60},  {TextureWrapMode::Repeat, 3, 0, 40},
      {TextureWrapMode::Repeat, 4, 3, 20},  {TextureWrapMode::Repeat, -4, -1, 30},
  };
  for (const Case& c : cases) {
    t.wrapMode = c.mode;
    EXPECT_NEAR(t.GetPixel(c.x, c.y).r * 255.f, c.red, 1e-3f) << c.x << "," << c.y;
  }
}

TEST(TextureTest, PixelEditsUploadOnlyAfterApply) {
  Texture t(4, 2);
  EXPECT_EQ(t.version(), 1u);
  ExpectColor(t.GetPixel(3, 1), Color::clear());
  t.SetPixel(3, 1, {1, 0.5f, 0.25f, 2.f});  // above 1 is clamped: 8-bit storage
  t.SetPixel(4, 0, Color::white());         // outside: ignored
  t.SetPixel(-1, 0, Color::white());
  EXPECT_EQ(t.version(), 1u);
  t.Apply();
  EXPECT_EQ(t.version(), 2u);
  ExpectColor(t.GetPixel(3, 1), {1, 0.5f, 0.25f, 1});
  std::vector<Color> all(8);
  ASSERT_TRUE(t.GetPixels(all));
  for (size_t i = 0; i < all.size(); ++i)
    if (i != 7) ExpectColor(all[i], Color::clear());

  std::vector<Color> fill(8, Color::red());
  EXPECT_FALSE(t.SetPixels(std::span(fill).first(7)));
  ASSERT_TRUE(t.SetPixels(fill));
  ExpectColor(t.GetPixel(0, 0), Color::red());
}

TEST(ProceduralTexturesTest, SoftSplatFallsSmoothlyFromTheCentreToTheRim) {
  auto splat = ProceduralTextures::SoftSplat(64);
  ASSERT_EQ(splat->width(), 64);
  EXPECT_GT(splat->GetPixel(31, 31).a, 0.99f);
  EXPECT_EQ(splat->GetPixel(0, 0).a, 0.f);   // corner: outside the disc
  EXPECT_EQ(splat->GetPixel(0, 32).a, 0.f);  // at the rim
  EXPECT_EQ(splat->GetPixel(31, 31).r, 1.f);
  // Round and symmetric, and never rising away from the centre.
  float prev = 2;
  for (int x = 32; x < 64; ++x) {
    float a = splat->GetPixel(x, 32).a;
    EXPECT_LE(a, prev) << x;
    EXPECT_NEAR(a, splat->GetPixel(63 - x, 32).a, 1e-6f);
    EXPECT_NEAR(a, splat->GetPixel(32, x).a, 1e-6f);
    prev = a;
  }
  // Half way out, (1 - 0.25)^2 = 0.5625.
  EXPECT_NEAR(splat->GetPixel(48, 32).a, 0.5625f, 0.04f);
}

TEST(ProceduralTexturesTest, GradientStripSamplesPixelCentres) {
  Gradient g({{Color::black(), 0}, {Color::white(), 1}}, {{1, 0}});
  auto strip = ProceduralTextures::GradientStrip(g, 4, 2);
  for (int x = 0; x < 4; ++x) {
    float want = (static_cast<float>(x) + 0.5f) / 4;
    ExpectColor(strip->GetPixel(x, 0), {want, want, want, 1});
    ExpectColor(strip->GetPixel(x, 1), {want, want, want, 1});
  }
}

class CountingResource : public GpuResource {
 public:
  explicit CountingResource(int* destroyed) : destroyed_(destroyed) {}
  ~CountingResource() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

TEST(RenderTextureTest, VersionBumpsOnEveryReCreation) {
  RenderTexture rt(270, 480);
  EXPECT_EQ(rt.depthBits(), 24);
  EXPECT_EQ(rt.format(), RenderTextureFormat::DefaultHDR);
  EXPECT_FALSE(rt.isCreated());
  EXPECT_EQ(rt.version(), 0u);
  rt.Create();
  EXPECT_TRUE(rt.isCreated());
  EXPECT_EQ(rt.version(), 1u);
  rt.Resize(270, 480);  // same size: nothing to remake
  EXPECT_EQ(rt.version(), 1u);
  rt.Resize(540, 960);
  EXPECT_EQ(rt.version(), 2u);
  EXPECT_EQ(rt.width(), 540);
  rt.Release();
  EXPECT_FALSE(rt.isCreated());
  rt.Resize(100, 100);  // not created: the next Create makes it at the new size
  EXPECT_EQ(rt.version(), 2u);
  rt.Create();
  EXPECT_EQ(rt.version(), 3u);
  EXPECT_EQ(rt.height(), 100);

  RenderTexture odd(0, -5, 7, RenderTextureFormat::ARGB32);
  EXPECT_EQ(odd.width(), 1);
  EXPECT_EQ(odd.height(), 1);
  EXPECT_EQ(odd.depthBits(), 16);
}

TEST(RenderTextureTest, BackendStateGoesWithTheTextureItDescribes) {
  int destroyed = 0;
  auto rt = std::make_unique<RenderTexture>(270, 480);
  rt->Create();
  rt->gpu.Set(std::make_unique<CountingResource>(&destroyed));
  EXPECT_NE(rt->gpu.get(), nullptr);
  // The owner replaces its texture (a new screen size): the old framebuffer state is freed with
  // it, and the new texture starts without any, whatever address it gets.
  rt = std::make_unique<RenderTexture>(540, 960);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(rt->gpu.get(), nullptr);
}

}  // namespace
}  // namespace lull
