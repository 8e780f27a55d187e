/*
 * Converts the math types to and from JSON and carries out the inspector's reads, writes and calls
 * that need no template. A Reader, Writer or Caller is made first and then handed the component's
 * members by name; the mode and target name decide which of them acts. Bad input in a write or a
 * call ends up as text in error_, because the exceptions thrown here are caught in FromJson or
 * Handler.
 */
#include "platform/scene/inspector.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/scene/scene.h"

namespace lull {

using nlohmann::json;

double ReportFloat(float v) {
  if (!std::isfinite(v)) return static_cast<double>(v);
  char buf[32];
  // strtod needs the terminator, which to_chars does not write; a float's shortest form leaves
  // room for it in 32 characters.
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

// Widening a float directly would expose its rounding, so 0.19f would show as about 0.18999999761.
static json F(float v) { return ReportFloat(v); }
void to_json(json& j, const Vec2& v) { j = json::array({F(v.x), F(v.y)}); }
void to_json(json& j, const Vec3& v) { j = json::array({F(v.x), F(v.y), F(v.z)}); }
void to_json(json& j, const Vec4& v) { j = json::array({F(v.x), F(v.y), F(v.z), F(v.w)}); }
void to_json(json& j, const Color& c) { j = json::array({F(c.r), F(c.g), F(c.b), F(c.a)}); }
void to_json(json& j, const Quat& q) { j = json::array({F(q.x), F(q.y), F(q.z), F(q.w)}); }
void to_json(json& j, const Rect& r) { j = json::array({F(r.x), F(r.y), F(r.width), F(r.height)}); }

// Runs before any element is read, so the converters below can index up to minN without checking
// and leave the target unchanged on a bad value.
static void NeedArray(const json& j, size_t minN, size_t maxN) {
  if (!j.is_array() || j.size() < minN || j.size() > maxN)
    throw std::invalid_argument("expects an array of " + std::to_string(minN) +
                                (maxN != minN ? " to " + std::to_string(maxN) : std::string()) + " numbers");
  for (auto& e : j)
    if (!e.is_number()) throw std::invalid_argument("expects numbers");
}
void from_json(const json& j, Vec2& v) {
  NeedArray(j, 2, 2);
  v = {j[0].get<float>(), j[1].get<float>()};
}
void from_json(const json& j, Vec3& v) {
  NeedArray(j, 2, 3);
  // Two numbers are enough: [1, 2] gives (1, 2, 0).
  v = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.f};
}
void from_json(const json& j, Vec4& v) {
  NeedArray(j, 4, 4);
  v = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}
void from_json(const json& j, Color& c) {
  NeedArray(j, 3, 4);
  // Without a fourth number the colour is opaque.
  c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.f};
}
void from_json(const json& j, Quat& q) {
  NeedArray(j, 4, 4);
  q = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

Inspector Inspector::Reader(const Scene* scene) { return Inspector(Mode::Read, scene); }

Inspector Inspector::Writer(const Scene* scene, std::string_view name, const json& value) {
  Inspector in(Mode::Write, scene);
  in.target_ = name;
  in.value_ = value;
  return in;
}

Inspector Inspector::Caller(const Scene* scene, std::string_view name, const json& args) {
  Inspector in(Mode::Call, scene);
  in.target_ = name;
  // Anything but an array becomes an empty one, so handlers can rely on getting an array.
  in.value_ = args.is_array() ? args : json::array();
  return in;
}

void Inspector::Handler(std::string_view name, const std::function<void(const json& args)>& fn) {
  if (mode_ != Mode::Call || name != target_) return;
  // Set before the call, so a handler that throws counts as found but failed, not as an unknown
  // name.
  found_ = true;
  try {
    fn(value_);
  } catch (const std::exception& e) {
    error_ = std::string("bad arguments: ") + e.what();
  }
}

json Inspector::RefToJson(const SceneObject* o) const { return o ? json(o->Path()) : json(nullptr); }

json Inspector::RefToJson(const Component* c) const {
  // FindObject accepts this form, so a reference that was read can be written back.
  return c ? json(c->object().Path() + ":" + c->ClassName()) : json(nullptr);
}

SceneObject* Inspector::FindObject(const std::string& path) const {
  if (!scene_) return nullptr;
  // A reference may be written "Path" or "Path:Class"; the class part is implied by the field's type.
  std::string p = path.substr(0, path.find(':'));
  return scene_->Find(p);
}

}  // namespace lull
