// The component inspector: a component lists its public fields, read-only properties and callable
// handlers by name in Inspect(); one visitor reads them all into JSON, writes one field from JSON, or
// calls one handler. Used by the simulator, scene overrides and the debug overlay, never in a frame.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "platform/math/math_types.h"

namespace lull {

class Component;
class Scene;
class SceneObject;

// The shortest decimal that reads back as the same float, as a double: 0.19f reports as 0.19.
double ReportFloat(float v);

void to_json(nlohmann::json& j, const Vec2& v);
void to_json(nlohmann::json& j, const Vec3& v);
void to_json(nlohmann::json& j, const Vec4& v);
void to_json(nlohmann::json& j, const Color& c);
void to_json(nlohmann::json& j, const Quat& q);
void to_json(nlohmann::json& j, const Rect& r);
void from_json(const nlohmann::json& j, Vec2& v);
void from_json(const nlohmann::json& j, Vec3& v);
void from_json(const nlohmann::json& j, Vec4& v);
void from_json(const nlohmann::json& j, Color& c);
void from_json(const nlohmann::json& j, Quat& q);

class Inspector {
 public:
  enum class Mode { Read, Write, Call };

  // Read: collect everything into `out`.
  static Inspector Reader(const Scene* scene);
  // Write: set field `name` from `value`.
  static Inspector Writer(const Scene* scene, std::string_view name, const nlohmann::json& value);
  // Call: run handler `name` with `args` (a JSON array).
  static Inspector Caller(const Scene* scene, std::string_view name, const nlohmann::json& args);

  Mode mode() const { return mode_; }
  const nlohmann::json& out() const { return out_; }
  // Write / Call: whether the name was found, and the error when it was found but failed.
  bool found() const { return found_; }
  const std::string& error() const { return error_; }

  // A public, writable field.
  template <class T> void Field(std::string_view name, T& v) {
    if (mode_ == Mode::Read) {
      out_[std::string(name)] = ToJson(v);
    } else if (mode_ == Mode::Write && name == target_) {
      found_ = true;
      FromJson(v);
    }
  }
  // A field of an enumeration type, shown and set by the names given (index = enumerator value).
  template <class E> void EnumField(std::string_view name, E& v, std::span<const char* const> names) {
    if (mode_ == Mode::Read) {
      const size_t i = static_cast<size_t>(v);
      out_[std::string(name)] = i < names.size() ? names[i] : "";
    } else if (mode_ == Mode::Write && name == target_) {
      found_ = true;
      for (size_t idx = 0; idx < names.size(); ++idx) {
        if ((value_.is_string() && value_.get<std::string>() == names[idx]) ||
            (value_.is_number_integer() && value_.get<int>() == static_cast<int>(idx))) {
          v = static_cast<E>(idx);
          return;
        }
      }
      error_ = "not a value of this enumeration";
    }
  }
  template <class E> void EnumField(std::string_view name, E& v, std::initializer_list<const char*> names) {
    EnumField(name, v, std::span<const char* const>(names.begin(), names.size()));
  }
  // A read-only property, computed now.
  template <class T> void Property(std::string_view name, const T& v) {
    if (mode_ == Mode::Read) {
      out_[std::string(name)] = ToJson(v);
    } else if (mode_ == Mode::Write && name == target_) {
      found_ = true;
      error_ = "is a read-only property";
    }
  }
  // A handler callable from a scenario; it receives the JSON argument array.
  void Handler(std::string_view name, const std::function<void(const nlohmann::json& args)>& fn);

 private:
  Inspector(Mode m, const Scene* s) : mode_(m), scene_(s) {}

  template <class T> nlohmann::json ToJson(const T& v) const {
    if constexpr (std::is_pointer_v<T>) {
      return RefToJson(v);
    } else if constexpr (std::is_enum_v<T>) {
      return static_cast<int>(v);
    } else if constexpr (std::is_same_v<T, float>) {
      return ReportFloat(v);
    } else {
      return nlohmann::json(v);
    }
  }
  template <class T> void FromJson(T& v) {
    try {
      if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        if (value_.is_null()) {
          v = nullptr;
          return;
        }
        if (!value_.is_string()) {
          error_ = "expects an object path or null";
          return;
        }
        if constexpr (std::is_same_v<P, SceneObject>) {
          v = FindObject(value_.get<std::string>());
          if (!v) error_ = "no object at path '" + value_.get<std::string>() + "'";
        } else if constexpr (std::is_base_of_v<Component, P>) {
          SceneObject* o = FindObject(value_.get<std::string>());
          v = o ? FindOn<P>(o) : nullptr;
          if (!v) error_ = "no such component at path '" + value_.get<std::string>() + "'";
        } else {
          error_ = "cannot be set from a scenario";
        }
      } else if constexpr (std::is_same_v<T, bool>) {
        if (!value_.is_boolean()) {
          error_ = "expects a boolean";
          return;
        }
        v = value_.get<bool>();
      } else if constexpr (std::is_arithmetic_v<T>) {
        if (!value_.is_number()) {
          error_ = "expects a number";
          return;
        }
        if constexpr (std::is_integral_v<T>) {
          if (!value_.is_number_integer()) {
            error_ = "expects a whole number";
            return;
          }
        }
        v = value_.get<T>();
      } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value_.is_string()) {
          error_ = "expects a string";
          return;
        }
        v = value_.get<std::string>();
      } else {
        v = value_.get<T>();
      }
    } catch (const std::exception& e) {
      error_ = std::string("has the wrong type: ") + e.what();
    }
  }
  nlohmann::json RefToJson(const SceneObject* o) const;
  nlohmann::json RefToJson(const Component* c) const;
  template <class P> nlohmann::json RefToJson(const P* p) const {
    if constexpr (std::is_base_of_v<Component, P>) return RefToJson(static_cast<const Component*>(p));
    else
      return p ? nlohmann::json("<object>") : nlohmann::json(nullptr);
  }
  SceneObject* FindObject(const std::string& path) const;
  template <class P> static P* FindOn(SceneObject* o);

  Mode mode_;
  const Scene* scene_;
  std::string target_;
  nlohmann::json value_;
  nlohmann::json out_ = nlohmann::json::object();
  bool found_ = false;
  std::string error_;
};

}  // namespace lull

#include "platform/scene/scene_object.h"

namespace lull {
template <class P> P* Inspector::FindOn(SceneObject* o) { return o->GetComponent<P>(); }
}  // namespace lull
