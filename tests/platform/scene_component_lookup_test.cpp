// GetComponent and ForEachComponent answer from what each object remembers: a base class finds
// derived components, an interface finds the components that implement it, and what is remembered
// follows attachment and destruction at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/engine.h"

namespace lull {
namespace {

class Shape : public Component {
  LULL_COMPONENT(Shape)
};
class Circle : public Shape {
  LULL_COMPONENT(Circle)
};
class Square : public Shape {
  LULL_COMPONENT(Square)
};
class Named {
 public:
  virtual ~Named() = default;
  virtual std::string label() const = 0;
};
// The interface second, so the Named part sits at an offset inside the object.
class Tag : public Component, public Named {
  LULL_COMPONENT(Tag)
 public:
  explicit Tag(std::string s) : s_(std::move(s)) {}
  std::string label() const override { return s_; }

 private:
  std::string s_;
};

class ComponentLookupTest : public ::testing::Test {
 protected:
  ComponentLookupTest() {
    engine.log().echoToStderr = false;
    scene = &engine.CreateEmptyScene();
  }
  Engine engine;
  Scene* scene = nullptr;
};

TEST_F(ComponentLookupTest, BaseClassesAndInterfacesFindTheFirstMatchingComponent) {
  SceneObject& o = scene->CreateObject("O");
  Tag& tag = o.AddComponent<Tag>("t");
  Square& square = o.AddComponent<Square>();
  Circle& circle = o.AddComponent<Circle>();
  // Asked twice each: the second answer comes from what the object remembers.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(o.GetComponent<Shape>(), &square);
    EXPECT_EQ(o.GetComponent<Circle>(), &circle);
    EXPECT_EQ(o.GetComponent<const Square>(), &square);
    EXPECT_EQ(o.GetComponent<Component>(), &tag);
    Named* named = o.GetComponent<Named>();
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named, static_cast<Named*>(&tag));  // the interface's own address, not the component's
    EXPECT_EQ(named->label(), "t");
  }
  std::vector<Shape*> shapes;
  o.ForEachComponent<Shape>([&](Shape& s) { shapes.push_back(&s); });
  EXPECT_EQ(shapes, (std::vector<Shape*>{&square, &circle}));
  std::vector<Named*> names;
  o.ForEachComponent<Named>([&](Named& n) { names.push_back(&n); });
  EXPECT_EQ(names, (std::vector<Named*>{static_cast<Named*>(&tag)}));
}

class Hook : public Component {
  LULL_COMPONENT(Hook)
 public:
  std::function<void()> onFrame;
  void OnFrame() override {
    if (onFrame) onFrame();
  }
};

TEST_F(ComponentLookupTest, AnAnswerFollowsAttachmentAndDestruction) {
  SceneObject& o = scene->CreateObject("O");
  Hook& hook = scene->CreateObject("Hook").AddComponent<Hook>();
  engine.ActivateScene();
  EXPECT_EQ(o.GetComponent<Shape>(), nullptr);
  Circle& first = o.AddComponent<Circle>();
  EXPECT_EQ(o.GetComponent<Shape>(), &first);  // a remembered "none" is forgotten on attach
  Square& second = o.AddComponent<Square>();
  int count = 0;
  o.ForEachComponent<Shape>([&](Shape&) { ++count; });
  EXPECT_EQ(count, 2);
  std::vector<const Shape*> seen;
  hook.onFrame = [&] {
    scene->Destroy(first);
    // At once, although the component leaves the object only at the end of the frame.
    seen.push_back(o.GetComponent<Shape>());
    seen.push_back(o.GetComponent<Circle>());
    o.ForEachComponent<Shape>([&](Shape& s) { seen.push_back(&s); });
    hook.onFrame = nullptr;
  };
  engine.Frame(1.f / 60);
  EXPECT_EQ(seen, (std::vector<const Shape*>{&second, nullptr, &second}));
  EXPECT_EQ(o.GetComponent<Shape>(), &second);
  EXPECT_EQ(o.components().size(), 1u);
}

template <int N> class Marker : public Component { LULL_COMPONENT(Marker) };

// Which of Marker<0..> the object answers for: their numbers, in order.
template <int... N> std::vector<int> MarkersFound(const SceneObject& o, std::integer_sequence<int, N...>) {
  std::vector<int> found;
  ((o.GetComponent<Marker<N>>() ? found.push_back(N) : void()), ...);
  return found;
}

TEST_F(ComponentLookupTest, MoreClassesThanAnObjectRemembersStayRight) {
  // Twenty classes asked in turn of one object: old answers make room for new ones and come back right.
  SceneObject& o = scene->CreateObject("O");
  o.AddComponent<Marker<0>>();
  o.AddComponent<Marker<1>>();
  o.AddComponent<Marker<2>>();
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(MarkersFound(o, std::make_integer_sequence<int, 20>{}), (std::vector<int>{0, 1, 2}));
  }
  o.AddComponent<Marker<7>>();
  EXPECT_EQ(MarkersFound(o, std::make_integer_sequence<int, 20>{}), (std::vector<int>{0, 1, 2, 7}));
}

}  // namespace
}  // namespace lull
