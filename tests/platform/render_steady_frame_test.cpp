// A steady frame allocates nothing: material parameters set again, lines moved, particles
// simulated and read and written through a caller's buffer. Allocations are counted by the test
// helpers' counter; where it is unavailable (sanitizer builds) the tests check only that no buffer
// moved.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/scene/engine.h"
#include "tests/testing/allocation_counter.h"

namespace lull {
namespace {

void* volatile gSink = nullptr;

using AllocationCount = testing::AllocationScope;

bool CountingWorks() {
  AllocationCount c;
  void* p = ::operator new(64);
  gSink = p;
  ::operator delete(p);
  return c.count() == 1;
}

// Sets the blob material's five parameters every late frame, as the blob renderer does.
class BlobParams : public Component {
  LULL_COMPONENT(BlobParams)
 public:
  BlobParams(Material* m, RenderTexture* rt) : material_(m), rt_(rt) {}
  void OnLateFrame() override {
    float t = engine().time().time();
    material_->SetColor("_Color", {t, 0.5f, 0.2f, 1});
    material_->SetColor("_Bottom", {0.1f, t, 0.3f, 1});
    material_->SetVector("_Threshold", {-0.4f * t, -0.2f * t, 0, 0});
    material_->SetFloat("_Scale", t);
    material_->SetTexture("_MainTex", rt_);
  }

 private:
  Material* material_;
  RenderTexture* rt_;
};

// Pulls particles toward its object through a buffer sized at activation, as the particle
// gravity does.
class Pull : public Component {
  LULL_COMPONENT(Pull)
 public:
  void OnActivate() override {
    ps_ = GetComponent<ParticleSystem>();
    buffer_.resize(static_cast<size_t>(ps_->main.maxParticles));
  }
  void OnLateFrame() override {
    int n = ps_->GetParticles(buffer_);
    Vec3 c = transform().position();
    float dt = engine().time().deltaTime();
    for (int i = 0; i < n; ++i) {
      Particle& p = buffer_[static_cast<size_t>(i)];
      p.velocity += (c - p.position).normalized() * dt;
      p.startSize = 1 + 0.1f * p.remainingLifetime;
    }
    ps_->SetParticles(buffer_, n);
  }

 private:
  ParticleSystem* ps_ = nullptr;
  std::vector<Particle> buffer_;
};

// Moves a two-point rope every frame.
class Rope : public Component {
  LULL_COMPONENT(Rope)
 public:
  void OnFrame() override {
    auto* line = GetComponent<LineRenderer>();
    float t = engine().time().time();
    line->SetPosition(0, {t, 0, 0});
    line->SetPosition(1, {0, t, 0});
  }
};

// Where every parameter's storage lives: a reallocation of the array or of a name moves it.
std::vector<const void*> Storage(const Material& m) {
  std::vector<const void*> out{m.properties().data()};
  for (const MaterialProperty& p : m.properties()) out.push_back(p.name.data());
  return out;
}

void NoteIfUncounted(bool counted) {
  if (!counted) std::printf("note: allocation count unavailable, buffer stability checked only\n");
}

TEST(SteadyFrameTest, SettingExistingMaterialParametersAllocatesNothing) {
  bool counted = CountingWorks();
  NoteIfUncounted(counted);
  Shader shader("blob", "uniform float _Scale;", "uniform vec4 _Color; uniform sampler2D _MainTex;");
  Material m(&shader);
  RenderTexture rt(270, 480);
  // The first Set of names the shader does not declare may allocate; after that, nothing.
  m.SetColor("_Bottom", Color::black());
  m.SetVector("_Threshold", {});
  std::vector<const void*> storage = Storage(m);
  long count;
  {
    AllocationCount c;
    for (int i = 0; i < 100; ++i) {
      float f = static_cast<float>(i);
      m.SetColor("_Color", {f, 0, 0, 1});
      m.SetColor("_Bottom", {0, f, 0, 1});
      m.SetVector("_Threshold", {-f, -f, 0, 0});
      m.SetFloat("_Scale", f);
      m.SetTexture("_MainTex", &rt);
      gSink = &m;
    }
    count = c.count();
  }
  if (counted) {
    EXPECT_EQ(count, 0);
  }
  EXPECT_EQ(Storage(m), storage);
  EXPECT_EQ(m.properties().size(), 5u);
  EXPECT_EQ(m.GetFloat("_Scale"), 99.f);
}

TEST(SteadyFrameTest, FramesWithParticlesLinesAndMaterialsAllocateNothing) {
  bool counted = CountingWorks();
  NoteIfUncounted(counted);
  Engine engine;
  engine.log().echoToStderr = false;
  Scene& s = engine.CreateEmptyScene();
  SceneObject& camObj = s.CreateObject("Blob Camera");
  camObj.tag = "MainCamera";
  camObj.AddComponent<Camera>();
  Shader shader("blob", "", "uniform vec4 _Color;");
  Material material(&shader);
  RenderTexture rt(270, 480);
  camObj.AddComponent<BlobParams>(&material, &rt);
  SceneObject& emitter = s.CreateObject("Emitter");
  auto& ps = emitter.AddComponent<ParticleSystem>();
  ps.main.maxParticles = 300;
  ps.main.startLifetime = 1;
  ps.main.gravityModifier = 0.2f;
  ps.emission.rateOverTime = 500;  // saturates: births and deaths every frame
  emitter.AddComponent<Pull>();
  SceneObject& rope = s.CreateObject("touch0");
  rope.AddComponent<LineRenderer>();
  rope.AddComponent<Rope>();
  engine.ActivateScene();
  for (int i = 0; i < 90; ++i) engine.Frame(1.f / 60);  // warm up: first sets, pools, systems

  std::vector<const void*> storage = Storage(material);
  long count;
  {
    AllocationCount c;
    for (int i = 0; i < 240; ++i) engine.Frame(1.f / 60);
    count = c.count();
  }
  if (counted) {
    EXPECT_EQ(count, 0);
  }
  EXPECT_EQ(Storage(material), storage);
  EXPECT_EQ(ps.capacity(), 300);
  EXPECT_EQ(ps.particleCount(), 300);
  EXPECT_GT(material.GetFloat("_Scale"), 5.f);
}

}  // namespace
}  // namespace lull
