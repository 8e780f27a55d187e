/*
 * Turns one finger's movement into a force on a rigid body. The constructor creates the free end
 * and fixes the anchor; each Update then finds the finger again, adjusts spring strength and
 * stress from the averaged speed, applies the force and moves the free end. A lost or lifted
 * touch, or stress reaching 1, leads to End, which destroys the scene object and clears endObject
 * so that the owner can drop the rope.
 */
#include "physics/touch_drag.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/math/mathf.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/engine.h"

namespace lull {

TouchDrag::TouchDrag(const Touch& touch, Rigidbody& targetBody, float springStrength, bool centerAnchor)
    : target(&targetBody) {
  SceneObject& end = targetBody.object().scene().CreateObject("touch" + std::to_string(touch.fingerId));
  endObject = &end;
  // GetPosition reaches the engine through target, so target has to be set in the initializer
  // list, before this call.
  end.transform().SetPosition(GetPosition(touch));
  end.transform().localScale = {1, 1, 1};
  endBody = &end.AddComponent<Rigidbody>();
  endBody->isKinematic = true;
  endBody->useGravity = false;

  Vec3 p = end.transform().position();
  // For an unrotated, unscaled body at the origin and p = (0, 0.75, 0), the point (0, 0.75, -1)
  // has length 1.25, so the offset becomes (0, 0.3, -0.4).
  if (centerAnchor) {
    targetOffset = {0, 0, 0};
  } else {
    // Half a local unit from the body's centre, on the side facing a point just in front of the finger
    // (toward the camera).
    targetOffset = targetBody.transform().InverseTransformPoint(p + Vec3{0, 0, -1}).normalized() * 0.5f;
  }
  jointSpring = 0;
  spring = springStrength;
  // anchor() reads targetOffset, so this must come after the choice above. Storing the present
  // length makes the stretch start from zero.
  springLength = (anchor() - p).magnitude();
  touchID = touch.fingerId;
  line = &end.AddComponent<LineRenderer>();
  line->SetPositionCount(2);
}

Engine& TouchDrag::engine() const { return target->engine(); }

Vec3 TouchDrag::anchor() const { return target->transform().TransformPoint(targetOffset); }

Vec3 TouchDrag::GetPosition(const Touch& touch) const {
  Camera* cam = engine().mainCamera();
  if (!cam) return {};
  Ray ray = cam->ScreenPointToRay(Vec3(touch.position));
  Plane plane({0, 0, 1}, {0, 0, 0});
  float distance = 0;
  plane.Raycast(ray, distance);  // signed: negative behind the ray's origin, 0 when parallel
  return ray.origin + ray.direction * distance;
}

void TouchDrag::Update() {
  if (!endObject) return;
  Engine& e = engine();
  float dt = e.time().deltaTime();

  const Touch* touch = nullptr;
  for (const Touch& t : e.input().touches())
    if (t.fingerId == touchID) {
      touch = &t;
      break;
    }
  if (!touch) {
    End();
    return;
  }

  float screenHeight = static_cast<float>(e.device().screenHeight);
  speedHistory.Add(touch->deltaPosition.y / screenHeight * 100.f);

  Vec3 p = endObject->transform().position();
  if (!speedHistory.isFull()) {
    // Still filling: no stress, and the spring stays where it is (0 for a new rope).
    stress = 0;
  } else {
    bool slack = checkRadius && target->transform().InverseTransformPoint(p).magnitude() > 0.5f;
    bool relaxing = !slack;
    if (slack) {
      // The spring loses its full strength over one second of dt, while this stress adds to
      // whatever the speed check below contributes.
      jointSpring = mathf::MoveTowards(jointSpring, 0, dt * spring);
      stress = mathf::MoveTowards(stress, 1, dt);
    } else if (springTightenTime > 0) {
      jointSpring = mathf::MoveTowards(jointSpring, spring, dt * spring / springTightenTime);
    } else {
      jointSpring = spring;
    }

    // Outside the band stress grows by 0.5 per second of dt, or by 1 above twice maxSpeed; inside
    // it, stress falls by 1 unless slack. With a band of 0.1 to 2, v = 3 grows at 0.5 and v = 5 at
    // 1, and a resting finger (v = 0) also builds stress.
    float v = -speedHistory.average;
    if (v > maxSpeed) {
      stress = mathf::MoveTowards(stress, 1, dt * 0.5f);
      if (v > 2 * maxSpeed) stress = mathf::MoveTowards(stress, 1, dt * 0.5f);
    } else if (v < minSpeed) {
      stress = mathf::MoveTowards(stress, 1, dt * 0.5f);
    } else if (relaxing) {
      stress = mathf::MoveTowards(stress, 0, dt);
    }
    if (stress == 1) {
      // "Broken : " and the window's absolute average, shortest round-trip decimal.
      char buf[64];
      constexpr char kPrefix[] = "Broken : ";
      std::memcpy(buf, kPrefix, sizeof kPrefix - 1);
      auto r = std::to_chars(buf + sizeof kPrefix - 1, buf + sizeof buf, std::fabs(speedHistory.average));
      e.log().Write(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
      End();
      return;
    }
  }

  Vec3 a = anchor();
  line->startWidth = line->endWidth = kLineWidth;
  line->SetPosition(0, p);
  line->SetPosition(1, a);

  // The spring pulls while the rope lengthens and pushes while it shortens.
  Vec3 d = p - a;
  float length = d.magnitude();
  // The force follows the change in length since the last update, so a rope of constant length
  // exerts none. With d = (0, 3, 0), a previous length of 2.5 and jointSpring 100 it is 150
  // upward.
  target->AddForceAtPosition(d * (length - springLength) * jointSpring, a);
  springLength = length;

  endBody->MovePosition(GetPosition(*touch));
  if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) End();
}

void TouchDrag::End() {
  // Makes a second call harmless. stress is left as it was, so the owner can still see that the
  // rope snapped.
  if (!endObject) return;
  endObject->scene().Destroy(*endObject);
  endObject = nullptr;
  endBody = nullptr;
  line = nullptr;
}

}  // namespace lull
