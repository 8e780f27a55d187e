/*
 * Turns the body's depth below a surface height into upward force, extra drag and a response to
 * touches. The frame hook starts and updates ropes and writes the largest rope stress into the
 * stress sound's volume; the physics hook reads that volume back to drive the particle emitter,
 * then applies force, drag and the depth limit. Both hooks create, update and drop ropes in the
 * same list, keyed by finger id. OnStart has to run first: it finds the body and records the drag
 * values that the physics step blends from, and without a body both hooks return at once.
 */
#include "physics/buoyancy.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/math/mathf.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/inspector.h"

namespace lull {

Buoyancy::Buoyancy() { ropes_.reserve(Input::kMaxTouches); }

Buoyancy::~Buoyancy() = default;

// With surface 0, a body at y = -0.25 gives 0.5, and at y = -0.5 or lower the clamp holds it at 1.
float Buoyancy::submersion() const { return mathf::Clamp01((surface - transform().position().y) * 2); }

// An ended rope still counts until DropEndedRopes has removed it.
bool Buoyancy::HasRope(int fingerId) const {
  for (const auto& r : ropes_)
    if (r->touchID == fingerId) return true;
  return false;
}

// Compares the body of the hit the raycast reports with rb_, so another object reported in its
// place fails the test. Having no main camera counts as a miss.
bool Buoyancy::TouchHitsBody(const Touch& touch) {
  Camera* cam = engine().mainCamera();
  if (!cam) return false;
  RaycastHit hit;
  if (!engine().System<PhysicsWorld>().Raycast(cam->ScreenPointToRay(Vec3(touch.position)), hit)) return false;
  return hit.rigidbody() == rb_;
}

// Runs after the update loops, not inside them, because erasing would invalidate their iteration.
// Erasing also destroys the rope objects.
void Buoyancy::DropEndedRopes() {
  std::erase_if(ropes_, [](const std::unique_ptr<TouchDrag>& r) { return r->hasEnded(); });
}

void Buoyancy::SetEmission(bool on, float rate) {
  if (!emitter_) return;
  emitter_->emission.enabled = on;
  emitter_->emission.rateOverTime = rate;
}

void Buoyancy::OnStart() {
  bodySound_ = GetComponent<AudioSource>();
  emitter_ = object().GetComponentInChildren<ParticleSystem>();
  if (emitter_) emitter_->emission.enabled = false;
  rb_ = GetComponent<Rigidbody>();
  if (rb_) {
    // Read before any physics step has run; later the body's drag already holds a blended value.
    origDrag_ = rb_->drag;
    origAngularDrag_ = rb_->angularDrag;
  } else {
    engine().log().Write("Buoyancy needs a Rigidbody on " + object().Path());
  }
  // Starts at the rope-free force, so the blend in the physics step does not have to climb from
  // zero.
  bForce_ = buoyancyForce;
}

void Buoyancy::OnFrame() {
  if (!rb_ || submersion() <= 0) return;  // above the surface ropes are frozen
  if (!useRopes) return;

  for (const Touch& t : engine().input().touches()) {
    // The physics hook may already have made a rope for this touch while it was in its Began
    // phase; the finger id check keeps it to one.
    if (t.phase != TouchPhase::Began || HasRope(t.fingerId)) continue;
    if (checkHit && !TouchHitsBody(t)) continue;
    ropes_.push_back(std::make_unique<TouchDrag>(t, *rb_, ropeSpring, centerAnchor));
  }

  // The largest stress counts, not the sum, and with no ropes it stays 0, which silences the
  // stress sound.
  float m = 0;
  for (auto& r : ropes_) {
    r->minSpeed = minRopeSpeed;
    r->maxSpeed = maxRopeSpeed;
    r->checkRadius = checkRadius;
    r->springTightenTime = ropeSpringTightenTime;
    r->Update();
    m = std::max(m, r->stress);
  }
  if (ropeStressAudio) ropeStressAudio->volume = m;
  if (m == 1) {
    if (ropeSnapAudio) ropeSnapAudio->PlayOneShot(ropeSnapAudio->clip);
    engine().deviceServices().Vibrate();
  }
  DropEndedRopes();
}

void Buoyancy::OnPhysicsStep() {
  if (!rb_) return;
  float dt = engine().time().deltaTime();
  float s = submersion();
  // emit and rate follow the emitter through the whole step, and the body's sound takes its volume
  // from them at the end.
  bool emit = emitter_ && emitter_->emission.enabled;
  float rate = emitter_ ? emitter_->emission.rateOverTime : 0;

  if (s > 0) {
    auto touches = engine().input().touches();
    if (useRopes) {
      float stressVolume = ropeStressAudio ? ropeStressAudio->volume : 0;
      emit = stressVolume > 0;
      // A stress volume of 0.5 asks for 15 particles per second.
      rate = stressVolume * kFullEmissionRate;
      SetEmission(emit, rate);
      // Ropes begun here get no hit test and no centre anchor (see the frame hook for those).
      for (const Touch& t : touches)
        if (t.phase == TouchPhase::Began && !HasRope(t.fingerId))
          ropes_.push_back(std::make_unique<TouchDrag>(t, *rb_, ropeSpring, false));
      for (auto& r : ropes_) {
        r->minSpeed = minRopeSpeed;
        r->maxSpeed = maxRopeSpeed;
        r->Update();
      }
      DropEndedRopes();
    } else {
      // Off again in each submerged step, unless a slip or a rise below turns it on.
      emit = false;
      SetEmission(emit, rate);
      float screenHeight = static_cast<float>(engine().device().screenHeight);
      // Dividing by the height makes the push independent of resolution: 54 pixels up on a screen
      // 1080 high adds 0.05 at sensitivity 1.
      for (const Touch& t : touches) history_.Add(t.deltaPosition.y / screenHeight * touchSensitivity);
      // Without a finger, zeros push the old samples out of the window, so the force fades instead
      // of lasting.
      if (touches.empty()) history_.Add(0);
      if (history_.min < -slipVelocity) {
        // A slip: a burst of particles instead of a push, and the next push starts afresh.
        emit = true;
        rate = kFullEmissionRate;
        SetEmission(emit, rate);
        history_.Clear();
      } else {
        rb_->AddForce(Vec3::up() * history_.average * touchBoost);
      }
    }
  }

  Vec3 f;
  if (useRopes) {
    bool roped = !ropes_.empty();
    Vec3 target = roped ? buoyancyForceRope : buoyancyForce;
    // The force nears the rope value four times as fast as it returns. With dt 0.02, going from 9
    // to 10 gives 9.02, while going from 10 back to 9 gives 9.995. The clamp stops a long step
    // from overshooting.
    float k = roped ? dt : dt * 0.25f;
    bForce_ = bForce_ + (target - bForce_) * mathf::Clamp01(k);
    f = bForce_;
  } else {
    f = buoyancyForce;
  }
  rb_->AddForce(f * s);

  // Linear blend by submersion: an original drag of 0 and a submerged drag of 1 give 0.5 at half
  // submersion, and s = 0 restores the original value.
  rb_->drag = origDrag_ + (drag - origDrag_) * s;
  rb_->angularDrag = origAngularDrag_ + (angularDrag - origAngularDrag_) * s;

  Vec3 p = rb_->position();
  if (p.y < maxDepth) rb_->SetPosition({p.x, maxDepth, p.z});

  float v = rb_->velocity().y;
  // Rising adds bubbles only when nothing above asked for emission. A speed of 2.5 gives 15 per
  // second, and from 5 upwards the full 30.
  if (v > 0 && !emit) {
    rate = mathf::Clamp01(v * 0.2f) * kFullEmissionRate;
    emit = true;
    SetEmission(emit, rate);
  }

  if (bodySound_) {
    // Undoes the rate scaling, so 15 particles per second aim at volume 0.5. The volume moves by
    // at most dt per step, which makes a full fade take about a second.
    float targetVolume = emit ? rate / kFullEmissionRate : 0;
    bodySound_->volume = mathf::MoveTowards(bodySound_->volume, targetVolume, dt);
  }
}

void Buoyancy::Inspect(Inspector& in) {
  in.Field("useRopes", useRopes);
  in.Field("checkHit", checkHit);
  in.Field("checkRadius", checkRadius);
  in.Field("centerAnchor", centerAnchor);
  in.Field("ropeSpring", ropeSpring);
  in.Field("ropeSpringTightenTime", ropeSpringTightenTime);
  in.Field("minRopeSpeed", minRopeSpeed);
  in.Field("maxRopeSpeed", maxRopeSpeed);
  in.Field("surface", surface);
  in.Field("slipVelocity", slipVelocity);
  in.Field("buoyancyForceRope", buoyancyForceRope);
  in.Field("buoyancyForce", buoyancyForce);
  in.Field("touchSensitivity", touchSensitivity);
  in.Field("touchBoost", touchBoost);
  in.Field("drag", drag);
  in.Field("angularDrag", angularDrag);
  in.Field("maxDepth", maxDepth);
  in.Field("ropeStressAudio", ropeStressAudio);
  in.Field("ropeSnapAudio", ropeSnapAudio);
  // Computed state is reported only in Read mode; the other modes stop after the tuning fields.
  if (in.mode() != Inspector::Mode::Read) return;
  in.Property("origDrag", origDrag_);
  in.Property("origAngularDrag", origAngularDrag_);
  in.Property("rb", rb_);
  in.Property("bForce", bForce_);
  in.Property("submersion", submersion());
  in.Property("historyAverage", history_.average);
  nlohmann::json ropes = nlohmann::json::array();
  for (const auto& r : ropes_)
    ropes.push_back({{"touchID", r->touchID},
                     {"stress", ReportFloat(r->stress)},
                     {"jointSpring", ReportFloat(r->jointSpring)},
                     {"springLength", ReportFloat(r->springLength)}});
  in.Property("ropes", ropes);
}

}  // namespace lull
