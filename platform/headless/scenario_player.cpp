/*
 * Validates a scenario's JSON text and then plays its steps against a running engine, one frame at
 * a time. Read refuses malformed input before anything runs: a streaming pass checks depth and
 * number ranges, then the tree is built, the top-level sections are checked, and a throwaway
 * player checks the steps. Names that need a scene, such as object paths and fields, are resolved
 * when their step or set is applied. Advance is called once per frame and keeps its place in the
 * step list between calls; input gathered in input_ reaches the engine when Apply is called.
 * Refusals are thrown as ScenarioError, beginning with the place in the scenario.
 */
#include "platform/headless/scenario_player.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/headless/scenario_runner.h"
#include "platform/scene/engine.h"
#include "platform/services/diary_file.h"
#include "platform/scene/inspector.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace lull {

using nlohmann::json;

namespace {

// Throws, so callers use it as an exit: code after a failed check can rely on the value having the
// checked type and range.
[[noreturn]] void Fail(const std::string& place, const std::string& what) { throw ScenarioError(place + ": " + what); }

// Dumping the key as JSON adds the quotes and escapes. The replace handler matters because a plain
// dump throws on bytes that are not UTF-8, which would hide the message being built.
std::string Quoted(const std::string& key) { return json(key).dump(-1, ' ', false, json::error_handler_t::replace); }

// Both ends are included. A NaN fails both comparisons and so counts as out of range.
bool InRange(double v, double lo, double hi) { return v >= lo && v <= hi; }

// A whole JSON number within [lo, hi], compared before any narrowing (2^32 + 60 is not 60).
bool WholeInRange(const json& v, int64_t lo, int64_t hi) {
  // The parser stores non-negative whole numbers as unsigned, and is_number_integer is true for
  // those too, so this case has to come first. Comparing with hi before the cast keeps a value
  // such as 2^63 from turning negative. Numbers written with a fraction or exponent, such as 60.0,
  // reach the final return and are refused.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    return hi >= 0 && u <= static_cast<uint64_t>(hi) && static_cast<int64_t>(u) >= lo;
  }
  if (v.is_number_integer()) return v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
  return false;
}

Vec2 Point(const json& v, const std::string& place) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
    Fail(place, "expects [x, y] in screen pixels");
  // The range is tested on the double as written; the narrowing to float comes after it has
  // passed.
  const double m = ScenarioBounds::maxCoordinate;
  if (!InRange(v[0].get<double>(), -m, m) || !InRange(v[1].get<double>(), -m, m))
    Fail(place, "expects [x, y] within +-100000 screen pixels");
  return {v[0].get<float>(), v[1].get<float>()};
}

Vec3 Triple(const json& v, const std::string& place) {
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    Fail(place, "expects [x, y, z]");
  const double m = ScenarioBounds::maxMotion;
  for (const json& c : v)
    if (!InRange(c.get<double>(), -m, m)) Fail(place, "expects [x, y, z] within +-1000");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Serves as a check as well as a reader: the constructor calls it for its refusals and ignores the
// returned float.
float Seconds(const json& v, const std::string& place) {
  if (!v.is_number() || !InRange(v.get<double>(), 0, ScenarioBounds::maxSeconds))
    Fail(place, "expects a number of seconds >= 0, at most 3600");
  return v.get<float>();
}

// First pass over the text, before any tree is built: refuses nesting that would make the tree's own
// recursive copy and dump overflow the stack, and numbers no field of the system can hold (beyond a
// double they do not even parse; beyond a float or an int32 they would wrap or turn infinite on the
// way in). Keeps the path of the value being read so a refusal names its place.
class TextCheck {
 public:
  bool null() { return Scalar(); }
  bool boolean(bool) { return Scalar(); }
  bool string(std::string&) { return Scalar(); }
  bool binary(json::binary_t&) { return Scalar(); }
  // The parser calls this for negative whole numbers and number_unsigned for the rest, so the two
  // together cover the int32 range. 3000000000 is refused there, while 3e9 arrives at number_float
  // and passes.
  bool number_integer(json::number_integer_t v) {
    if (v < INT32_MIN || v > INT32_MAX) Fail(Place(), "whole number " + std::to_string(v) + kBeyondInt);
    return Scalar();
  }
  bool number_unsigned(json::number_unsigned_t v) {
    if (v > static_cast<json::number_unsigned_t>(INT32_MAX))
      Fail(Place(), "whole number " + std::to_string(v) + kBeyondInt);
    return Scalar();
  }
  bool number_float(json::number_float_t v, const std::string& text) {
    // Written as a negated <= so that a NaN, which fails every ordered comparison, is refused
    // along with values that are too large.
    if (!(std::fabs(v) <= FLT_MAX)) Fail(Place(), "number " + text + " is beyond the range of a float");
    return Scalar();
  }
  bool start_object(std::size_t) { return Open(false); }
  bool start_array(std::size_t) { return Open(true); }
  // Remembered until the value that follows is read. Keys of a nested object overwrite it, which
  // does no harm: the outer object's next value is preceded by its own key call.
  bool key(std::string& k) {
    key_ = k;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  // Both paths throw, which is why no value is returned. The lexer reports an overflowing number
  // as a parse error, so it is picked out here to give it a place and a clearer message than "not
  // valid JSON".
  bool parse_error(std::size_t, const std::string& token, const json::exception& e) {
    // 406: the lexer read a number whose value overflows a double.
    if (e.id == 406) Fail(Place(), "number " + token + " is beyond the range of a double");
    Fail("scenario", std::string("not valid JSON (") + e.what() + ")");
  }

 private:
  static constexpr const char* kBeyondInt = " is beyond -2147483648 to 2147483647 (write a larger float as 3e9)";

  // One open array or object. next is the index of the array element being read and stays 0 for
  // objects; path is the place of the container itself, empty for the outermost one.
  struct Level {
    bool array;
    bool map;  // an object whose keys are data (store, http, set): its places read map["key"]
    size_t next = 0;
    std::string path;
  };

  // Names the value now being read from the innermost level. For the wait of the third step, the
  // root gives "steps", the array level adds its next index for "steps[2]", and the step's object
  // gives "steps[2].wait". Keys of a map are quoted in brackets, since they are free text that may
  // contain dots.
  std::string Place() const {
    if (levels_.empty()) return "scenario";
    const Level& l = levels_.back();
    if (l.array) return l.path + "[" + std::to_string(l.next) + "]";
    if (l.path.empty()) return key_;
    if (l.map) return l.path + "[" + Quoted(key_) + "]";
    return l.path + "." + key_;
  }
  // Counts a finished value, so that the next element of an array gets the next index. Inside an
  // object there is nothing to count, because the key tells the values apart.
  bool Scalar() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().next;
    return true;
  }
  // The place has to be taken before Scalar moves the parent's index on, and before the new level
  // is pushed; otherwise the first array in "steps" would be called steps[1].
  bool Open(bool array) {
    std::string place = levels_.empty() ? std::string() : Place();
    if (levels_.size() >= static_cast<size_t>(ScenarioBounds::maxDepth))
      Fail(place, "arrays and objects nest more than 32 deep");
    Scalar();
    // The last test recognises the set of a step, whose place is for example "steps[3].set". Its
    // keys are addresses such as "A:B.c" and then read steps[3].set["A:B.c"].
    bool map = !array && (place == "store" || place == "http" || place == "set" ||
                          (place.size() > 4 && place.compare(place.size() - 4, 4, ".set") == 0));
    levels_.push_back({array, map, 0, std::move(place)});
    return true;
  }
  bool Close() {
    levels_.pop_back();
    return true;
  }

  std::vector<Level> levels_;
  std::string key_;
};

void CheckScreen(const json& s) {
  if (!s.is_object()) Fail("screen", "expects {\"width\", \"height\", \"dpi\"}");
  for (auto& [k, v] : s.items()) {
    if (k != "width" && k != "height" && k != "dpi") Fail("screen." + k, "unknown key");
    // The type is tested first because get<double> throws a library error, without a place, on a
    // value that is not a number. A dpi of 0 passes; a width or height of 0 is refused further
    // down.
    if (!v.is_number() || v.get<double>() < 0) Fail("screen." + k, "expects a number >= 0");
    if (k == "dpi" && v.get<double>() > ScenarioBounds::maxDpi)
      Fail("screen.dpi", "expects at most 10000 dots per inch");
    // Whole pixels: the device truncates, so 0.5 is as much a zero-sized screen as 0.
    if (k != "dpi" && !InRange(std::trunc(v.get<double>()), 1, ScenarioBounds::maxScreenSide))
      Fail("screen." + k, "expects a number of pixels from 1 to 16384");
  }
}

void CheckStore(const json& store) {
  if (!store.is_object()) Fail("store", "expects an object of key: [type, value]");
  for (auto& [k, v] : store.items()) {
    std::string place = "store[" + Quoted(k) + "]";
    if (!v.is_array() || v.size() != 2 || !v[0].is_string())
      Fail(place, "expects [\"int\"|\"float\"|\"string\", value]");
    std::string type = v[0].get<std::string>();
    // The declared type decides which test applies, and an unknown type matches none of them. A
    // float may be written as a whole number, but an int may not be written as 1.0.
    bool fits = (type == "int" && WholeInRange(v[1], INT32_MIN, INT32_MAX)) ||
                (type == "float" && v[1].is_number() && std::fabs(v[1].get<double>()) <= FLT_MAX) ||
                (type == "string" && v[1].is_string());
    if (!fits)
      Fail(place,
           "a value of type \"" + type + "\" cannot be " + v[1].dump(-1, ' ', false, json::error_handler_t::replace));
  }
}

}  // namespace

// Wraps the bare session array in the envelope of a diary export and hands it to the export
// reader, so a seed is held to the same rules as an exported file. The reader's own reason becomes
// the message.
std::vector<DiaryEntry> ScenarioPlayer::ReadDiarySeed(const json& sessions) {
  if (!sessions.is_array()) Fail("diary", "expects an array of sessions as a diary export holds them");
  std::string why;
  const std::string text =
      json{{"lull_diary", 1}, {"sessions", sessions}}.dump(-1, ' ', false, json::error_handler_t::replace);
  auto entries = ReadDiaryJson(text, why);
  if (!entries) Fail("diary", why);
  return std::move(*entries);
}

namespace {

void CheckHttp(const json& http) {
  if (!http.is_object()) Fail("http", "expects an object of url: {\"status\": n} or {\"error\": text}");
  for (auto& [url, reply] : http.items()) {
    // Exactly one key is allowed, so a reply with both status and error is refused. contains has
    // to come before the lookup: indexing a const object with an absent key is undefined in this
    // JSON library.
    bool status = reply.is_object() && reply.size() == 1 && reply.contains("status") &&
                  WholeInRange(reply["status"], INT32_MIN, INT32_MAX);
    bool error = reply.is_object() && reply.size() == 1 && reply.contains("error") && reply["error"].is_string();
    if (!status && !error) Fail("http[" + Quoted(url) + "]", "expects {\"status\": n} or {\"error\": text}");
  }
}

// Result of Resolve. object is not null once Resolve has returned and belongs to the scene, so a
// Target should not be kept beyond the step that made it.
struct Target {
  SceneObject* object;
  std::string cls, member;
};

// "Path/To/Object:Class.member"; a path of "*" names the one object carrying that class.
Target Resolve(Scene& scene, const std::string& address, const std::string& place) {
  // The last colon splits path from class, and the first dot after it splits class from member.
  // "UI/A:B:Image.color.r" gives path "UI/A:B", class "Image" and member "color.r", so object
  // names may contain colons.
  size_t colon = address.rfind(':');
  if (colon == std::string::npos) Fail(place, "'" + address + "' is not of the form Path:Class.member");
  std::string path = address.substr(0, colon);
  std::string rest = address.substr(colon + 1);
  size_t dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size())
    Fail(place, "'" + address + "' is not of the form Path:Class.member");
  Target t{nullptr, rest.substr(0, dot), rest.substr(dot + 1)};
  if (path == "*") {
    int n = 0;
    for (auto& o : scene.objects()) {
      if (o->isDestroyed()) continue;
      // These two class names match every object that is not destroyed, so "*" with either of them
      // works only in a scene that has a single such object.
      bool has = t.cls == "SceneObject" || t.cls == "Transform" || o->GetComponentByClassName(t.cls);
      if (has) {
        ++n;
        t.object = o.get();
      }
    }
    if (n == 0) Fail(place, "no object carries a " + t.cls);
    if (n > 1) Fail(place, std::to_string(n) + " objects carry a " + t.cls + "; name one by its path");
    return t;
  }
  // With a named path the class is not checked here; the caller looks up the component and reports
  // its absence.
  t.object = scene.Find(path);
  if (!t.object) Fail(place, "no object at path '" + path + "'");
  return t;
}

// Takes one of three routes by class name: a few fields of the object, two vectors of its
// transform, or a component's fields through its Inspect method. A field the chosen route does not
// know is an error, so a misspelt address does not pass silently.
void SetOne(Scene& scene, const std::string& address, const json& value, const std::string& place) {
  Target t = Resolve(scene, address, place);
  SceneObject& o = *t.object;
  auto typeError = [&](const char* expects) { Fail(place, "'" + address + "' expects " + expects); };
  if (t.cls == "SceneObject") {
    if (t.member == "active") {
      if (!value.is_boolean()) typeError("a boolean");
      o.SetActive(value.get<bool>());
    } else if (t.member == "tag") {
      if (!value.is_string()) typeError("a string");
      o.tag = value.get<std::string>();
    } else {
      Fail(place, "SceneObject has no settable field '" + t.member + "'");
    }
    return;
  }
  if (t.cls == "Transform") {
    Vec3* v = t.member == "localPosition" ? &o.transform().localPosition
              : t.member == "localScale"  ? &o.transform().localScale
                                          : nullptr;
    if (!v) Fail(place, "Transform has no settable field '" + t.member + "'");
    // from_json throws its own exception when the value has the wrong form. It is turned into a
    // ScenarioError here so that the message names the step and the address.
    try {
      from_json(value, *v);
    } catch (const std::exception& e) {
      Fail(place, "'" + address + "' " + e.what());
    }
    return;
  }
  Component* c = o.GetComponentByClassName(t.cls);
  if (!c) Fail(place, "object '" + o.Path() + "' has no " + t.cls);
  // Handled ahead of the inspector so that the change goes through SetEnabled.
  if (t.member == "enabled") {
    if (!value.is_boolean()) typeError("a boolean");
    c->SetEnabled(value.get<bool>());
    return;
  }
  // The component's Inspect visits its fields with this writer, which looks for the one named by
  // the member. found and error are known only after that visit, and a missing field is reported
  // first.
  Inspector w = Inspector::Writer(&scene, t.member, value);
  c->Inspect(w);
  if (!w.found()) Fail(place, t.cls + " has no field '" + t.member + "'");
  if (!w.error().empty()) Fail(place, "'" + address + "' " + w.error());
}

constexpr std::pair<const char*, Key> kKeyNames[] = {
    {"space", Key::Space},
    {"escape", Key::Escape},
    {"tab", Key::Tab},
    {"shift", Key::Shift},
    {"return", Key::Return},
    {"left", Key::Left},
    {"right", Key::Right},
    {"up", Key::Up},
    {"down", Key::Down},
    {"page_up", Key::PageUp},
    {"page_down", Key::PageDown},
};

// Exact, case-sensitive match; an unknown name gives nullopt, which the constructor turns into a
// refusal.
std::optional<Key> KeyByName(const std::string& n) {
  for (auto& [name, key] : kKeyNames)
    if (n == name) return key;
  return std::nullopt;
}

}  // namespace

// Messages quote text from the scenario, so control bytes are written out as escapes and the
// message stays on one line: a newline becomes \x0a.
ScenarioError::ScenarioError(const std::string& what)
    : std::runtime_error([&] {
        std::string line;
        line.reserve(what.size());
        for (char c : what) {
          // The cast is needed where char is signed: a UTF-8 byte such as 0xC3 would be negative,
          // compare below 0x20 and be escaped. Bytes from 0x80 up pass unchanged.
          if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
            line += c;
          } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", static_cast<unsigned char>(c));
            line += esc;
          }
        }
        return line;
      }()) {}

json ScenarioPlayer::Read(std::string_view text) {
  // The streaming check must finish before the tree is built, because it is what bounds the
  // nesting and the numbers. The text is therefore parsed twice.
  TextCheck check;
  json::sax_parse(text, &check);
  json sc = json::parse(text);
  if (!sc.is_object()) Fail("scenario", "expects a JSON object");
  static const char* kKeys[] = {"scene", "screen", "language", "platform",           "fps",   "start_utc",  "store",
                                "set",   "http",   "steps",    "utc_offset_minutes", "diary", "can_vibrate"};
  for (auto& [k, v] : sc.items()) {
    bool known = false;
    for (const char* kk : kKeys) known = known || k == kk;
    if (!known) Fail(k, "unknown key");
  }
  // Each section is optional. contains guards the lookups because indexing a non-const object with
  // an absent key would insert a null entry into the result.
  if (sc.contains("screen")) CheckScreen(sc["screen"]);
  if (sc.contains("fps") && !WholeInRange(sc["fps"], 1, 1000)) Fail("fps", "expects a whole number from 1 to 1000");
  if (sc.contains("store")) CheckStore(sc["store"]);
  if (sc.contains("utc_offset_minutes") && !WholeInRange(sc["utc_offset_minutes"], -18 * 60, 18 * 60))
    Fail("utc_offset_minutes", "expects a whole number of minutes from -1080 to 1080");
  // Called for its refusals; the entries are dropped, and the seed stays as JSON in the returned
  // scenario.
  if (sc.contains("diary")) ReadDiarySeed(sc["diary"]);
  if (sc.contains("can_vibrate") && !sc["can_vibrate"].is_boolean()) Fail("can_vibrate", "expects true or false");
  if (sc.contains("http")) CheckHttp(sc["http"]);
  if (sc.contains("set") && !sc["set"].is_object()) Fail("set", "expects an object of \"Path:Class.field\": value");
  // Builds a player and discards it, because the constructor holds the step checks. A bad last
  // step is thus refused before the first one runs.
  if (sc.contains("steps")) ScenarioPlayer{sc["steps"]};
  return sc;
}

// Entries are applied one after another, so those before a failing one have already taken effect
// when the error is thrown.
void ScenarioPlayer::ApplySet(Scene& scene, const json& set, const std::string& place) {
  if (!set.is_object()) Fail(place, "expects an object of \"Path:Class.field\": value");
  for (auto& [address, value] : set.items()) SetOne(scene, address, value, place + "[\"" + address + "\"]");
}

ScenarioPlayer::ScenarioPlayer(const json& steps, CenterOf centerOf) : steps_(steps), centerOf_(std::move(centerOf)) {
  // Without a caller's own rule, a tap presses the centre of a UI element (one with a rect).
  if (!centerOf_)
    centerOf_ = [](SceneObject& o) -> std::optional<Vec2> {
      if (!o.GetComponent<RectTransform>()) return std::nullopt;
      return UiSystem::ScreenCenterOf(o);
    };
  // A scenario without steps is valid and plays as an empty list: the first Advance returns false.
  if (steps_.is_null()) steps_ = json::array();
  if (!steps_.is_array()) Fail("steps", "expects an array of steps");
  // Counted in whole microseconds of the values as written: a sum of their float (or double)
  // roundings drifts, so 36,000 waits of 0.1 s came to more than 3600 s.
  long long micros = 0;  // of all timed steps so far
  auto lasts = [&](const json& v, const std::string& place) {
    // Has to run first: it proves the value is a number and bounds it, which keeps the llround
    // below within range.
    Seconds(v, place);
    // 0.1 s counts as 100000, so 36,000 such waits come to exactly 3,600,000,000 and are still
    // accepted.
    micros += std::llround(v.get<double>() * 1e6);
    if (static_cast<double>(micros) > ScenarioBounds::maxSeconds * 1e6)
      Fail(place, "the scenario's waits and moves together last more than 3600 s");
  };
  for (size_t i = 0; i < steps_.size(); ++i) {
    // The first recognised key in the chain below decides the kind of step, and allow then refuses
    // whatever does not belong to it. {"wait": 1, "press": [5, 5]} is taken as a wait and fails on
    // "press". Advance and Instant read the values without repeating most of these checks, so a
    // new kind of step needs its rules here as well as its action there.
    const json& s = steps_[i];
    std::string place = "steps[" + std::to_string(i) + "]";
    if (!s.is_object() || s.empty()) Fail(place, "expects an object such as {\"wait\": 1}");
    auto allow = [&](std::initializer_list<const char*> keys) {
      for (auto& [k, v] : s.items()) {
        bool ok = false;
        for (const char* a : keys) ok = ok || k == a;
        if (!ok) Fail(place, "unexpected key '" + k + "'");
      }
    };
    if (s.contains("wait")) {
      allow({"wait"});
      lasts(s["wait"], place + ".wait");
    } else if (s.contains("press")) {
      allow({"press"});
      Point(s["press"], place + ".press");
    } else if (s.contains("move")) {
      allow({"move", "seconds"});
      Point(s["move"], place + ".move");
      if (!s.contains("seconds")) Fail(place, "a move needs \"seconds\"");
      lasts(s["seconds"], place + ".seconds");
    } else if (s.contains("release")) {
      allow({"release"});
      if (!s["release"].is_boolean()) Fail(place + ".release", "expects true");
    } else if (s.contains("fingers")) {
      allow({"fingers"});
      if (!WholeInRange(s["fingers"], 0, 5)) Fail(place + ".fingers", "expects a whole number from 0 to 5");
    } else if (s.contains("key")) {
      allow({"key", "down"});
      // Instant dereferences the result of KeyByName without a test and relies on this check; the
      // utc step relies on its ParseUtc check in the same way.
      if (!s["key"].is_string() || !KeyByName(s["key"].get<std::string>()))
        Fail(place + ".key",
             "expects \"space\" or \"escape\" (or \"tab\", \"shift\", \"return\", \"left\", \"right\", \"up\", "
             "\"down\", \"page_up\", \"page_down\")");
      if (!s.contains("down") || !s["down"].is_boolean()) Fail(place, "a key step needs \"down\": true or false");
    } else if (s.contains("wheel")) {
      allow({"wheel"});
      if (!s["wheel"].is_number() || std::fabs(s["wheel"].get<double>()) > 100)
        Fail(place + ".wheel", "expects a number of notches from -100 to 100 (positive: away from the user)");
    } else if (s.contains("motion")) {
      allow({"motion"});
      if (!s["motion"].is_object()) Fail(place + ".motion", "expects an object");
      for (auto& [k, v] : s["motion"].items()) {
        if (k != "rotationRate" && k != "userAcceleration" && k != "gravity" && k != "acceleration")
          Fail(place + ".motion", "unknown sensor '" + k + "'");
        Triple(v, place + ".motion." + k);
      }
    } else if (s.contains("call")) {
      allow({"call", "args"});
      if (!s["call"].is_string()) Fail(place + ".call", "expects \"Path:Class.Method\"");
      if (s.contains("args") && !s["args"].is_array()) Fail(place + ".args", "expects an array");
    } else if (s.contains("tap")) {
      allow({"tap"});
      if (!s["tap"].is_string()) Fail(place + ".tap", "expects the path of a UI element");
    } else if (s.contains("snapshot")) {
      allow({"snapshot"});
      if (!s["snapshot"].is_string()) Fail(place + ".snapshot", "expects a name");
    } else if (s.contains("set")) {
      allow({"set"});
      if (!s["set"].is_object()) Fail(place + ".set", "expects an object of \"Path:Class.field\": value");
    } else if (s.contains("utc")) {
      allow({"utc"});
      if (!s["utc"].is_string() || !ParseUtc(s["utc"].get<std::string>()))
        Fail(place + ".utc", "expects a UTC time such as \"2026-01-02T08:00:00Z\"");
    } else {
      // begin() needs at least one key, which the test for an empty step above guarantees.
      Fail(place, "unknown step '" + s.items().begin().key() + "'");
    }
  }
}

// Carries out a step that takes no time of its own. Input steps change input_, which reaches the
// engine at the next Apply, while call, snapshot, set and utc act at once. For utc the elapsed
// game time is subtracted from the wanted time: 08:00:00 asked for after 90 s gives a start of
// 07:58:30, so the clock reads 08:00:00 now.
void ScenarioPlayer::Instant(Engine& engine, const json& s, const std::string& place) {
  Device& d = engine.device();
  if (s.contains("press")) {
    input_.Press(Point(s["press"], place));
  } else if (s.contains("release")) {
    input_.Release();
  } else if (s.contains("fingers")) {
    input_.SetFingers(s["fingers"].get<int>(), d.screenWidth, d.screenHeight);
  } else if (s.contains("key")) {
    input_.SetKey(*KeyByName(s["key"].get<std::string>()), s["down"].get<bool>());
  } else if (s.contains("wheel")) {
    input_.AddWheel(s["wheel"].get<float>());
  } else if (s.contains("motion")) {
    const json& m = s["motion"];
    Input& in = engine.input();
    auto get = [&](const char* k, Vec3 cur) { return m.contains(k) ? Triple(m[k], place) : cur; };
    input_.SetMotion(get("rotationRate", in.rotationRate), get("userAcceleration", in.userAcceleration),
                     get("gravity", in.gravity), get("acceleration", in.acceleration));
  } else if (s.contains("call")) {
    Target t = Resolve(*engine.scene(), s["call"].get<std::string>(), place);
    Component* c = t.object->GetComponentByClassName(t.cls);
    if (!c) Fail(place, "object '" + t.object->Path() + "' has no " + t.cls);
    // A call without args is passed an empty array.
    Inspector call = Inspector::Caller(engine.scene(), t.member, s.value("args", json::array()));
    c->Inspect(call);
    if (!call.found()) Fail(place, t.cls + " has no handler '" + t.member + "'");
    if (!call.error().empty()) Fail(place, t.cls + "." + t.member + ": " + call.error());
  } else if (s.contains("snapshot")) {
    // A later snapshot of the same name replaces the earlier one.
    snapshots_[s["snapshot"].get<std::string>()] = InspectScene(*engine.scene());
  } else if (s.contains("set")) {
    ApplySet(*engine.scene(), s["set"], place + ".set");
  } else if (s.contains("utc")) {
    // The wall clock jumps (a night, a week) while game time runs on: sessions on several days.
    engine.time().SetUtcStart(*ParseUtc(s["utc"].get<std::string>()) -
                              static_cast<double>(engine.time().unscaledTime()));
  }
}

// Runs steps until one needs a frame, then returns true; false means the list is finished. Instant
// steps in a row all happen in one call, together with the first frame of the wait, move or tap
// after them.
bool ScenarioPlayer::Advance(Engine& engine, float dt) {
  while (index_ < steps_.size()) {
    const json& s = steps_[index_];
    // Built only on the way to an error or an instant step: a running frame builds no string.
    auto place = [this] { return "steps[" + std::to_string(index_) + "]"; };
    if (s.contains("wait") || s.contains("move")) {
      // A negative frames_ marks a timed step that has not started, so its length and starting
      // point are fixed once, from the dt of its first frame.
      if (frames_ < 0) {
        float secs = s.contains("wait") ? s["wait"].get<float>() : s["seconds"].get<float>();
        // Rounded to the nearest frame: 1 s at a dt of 1/60 is 60 frames, while 0.004 s is none.
        // The test of dt avoids a division by zero.
        frames_ = dt > 0 ? static_cast<int>(std::lround(secs / dt)) : 0;
        frame_ = 0;
        moveFrom_ = input_.position();
        if (s.contains("move")) {
          // Whether a finger is down depends on the steps played so far, so this is checked here
          // and not in the constructor.
          if (!input_.pressed()) Fail(place(), "a move needs a pressed finger (press first)");
          moveTo_ = Point(s["move"], place());
        }
      }
      if (frame_ < frames_) {
        // Counting up before the division makes the last frame land on the target: a move from x 0
        // to 100 in 4 frames goes through 25, 50, 75 and 100.
        ++frame_;
        if (s.contains("move")) {
          Vec2 to = moveTo_;
          float k = static_cast<float>(frame_) / static_cast<float>(frames_);
          input_.MoveTo(moveFrom_ + (to - moveFrom_) * k);
        }
        input_.Apply(engine.input());
        return true;
      }
      // A move too short for a single frame skipped the block above, so the finger is put on the
      // target directly.
      if (s.contains("move") && frames_ == 0) input_.MoveTo(moveTo_);
      // Restores the not-started mark for the next timed step. That step begins within this same
      // call, so no frame is lost between steps.
      frames_ = -1;
      ++index_;
      continue;
    }
    if (s.contains("tap")) {
      // A tap lasts two frames: one call presses, the next releases, and a third clears the phase
      // and goes on to the following step. The press and the release are applied in separate
      // frames so that the engine gets to see the finger down.
      if (tapPhase_ == 0) {
        if (input_.pressed()) Fail(place(), "a tap needs the finger lifted (release first)");
        std::string path = s["tap"].get<std::string>();
        SceneObject* o = engine.scene()->Find(path);
        if (!o) Fail(place(), "no object at path '" + path + "'");
        std::optional<Vec2> c = centerOf_ ? centerOf_(*o) : std::nullopt;
        if (!c) Fail(place(), "'" + path + "' is not a UI element");
        input_.Press(*c);
        tapPhase_ = 1;
        input_.Apply(engine.input());
        return true;
      }
      if (tapPhase_ == 1) {
        input_.Release();
        tapPhase_ = 2;
        input_.Apply(engine.input());
        return true;
      }
      tapPhase_ = 0;
      ++index_;
      continue;
    }
    Instant(engine, s, place());
    // Moved on after the step has run, so that place() names the right step if Instant throws.
    ++index_;
  }
  // Delivers the input of trailing instant steps, such as a final release, which no timed step has
  // applied.
  input_.Apply(engine.input());
  return false;
}

}  // namespace lull
