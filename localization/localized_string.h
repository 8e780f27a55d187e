// One entry of the string table: a string id and its text in the current language, already
// trimmed line by line. Plain data, serialisable so a scene or a scenario can pre-fill the table.
//
// Public surface: LocalizedString (id, text), to_json / from_json.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace lull {

struct LocalizedString {
  std::string id;    // compared exactly (byte for byte, case-sensitive)
  std::string text;  // as it is shown

  bool operator==(const LocalizedString&) const = default;
};

inline void to_json(nlohmann::json& j, const LocalizedString& s) { j = {{"id", s.id}, {"text", s.text}}; }
inline void from_json(const nlohmann::json& j, LocalizedString& s) {
  s.id = j.value("id", std::string());
  s.text = j.value("text", std::string());
}

}  // namespace lull
