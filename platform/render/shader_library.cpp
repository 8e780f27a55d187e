/*
 * Loads shaders by name on first request and keeps the outcome, good or bad, in a list. An entry
 * with a null shader marks a failed load, so asking again neither reads files nor logs. Add
 * supplies sources directly and can fill such an entry. Each shader has its own allocation, so
 * pointers handed out stay good when the list grows.
 */
#include "platform/render/shader_library.h"

#include <algorithm>
#include <cctype>

#include "platform/scene/engine.h"

namespace lull {

namespace {
// Dots and slashes are refused, so a name cannot lead out of the shaders folder. The cast matters
// because isalnum is undefined for negative char values.
bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}
}  // namespace

ShaderLibrary::Entry* ShaderLibrary::Lookup(std::string_view name) {
  for (Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

Shader* ShaderLibrary::Find(std::string_view name) {
  if (Entry* e = Lookup(name)) return e->shader.get();
  if (!ValidName(name)) {
    // Not remembered: a malformed name never touches the files, and remembering every bad name
    // would let a caller grow the table without bound.
    engine_.log().Write("Shader name is not valid: \"" + std::string(name) + "\"");
    return nullptr;
  }
  std::string base = "shaders/" + std::string(name);
  AssetFiles::Result vert = engine_.files().ReadNow(base + ".vert");
  // The fragment file is read only once the vertex file has loaded, so when both are missing the
  // log gives the vertex error.
  AssetFiles::Result frag = vert.ok ? engine_.files().ReadNow(base + ".frag") : AssetFiles::Result{};
  Entry entry{std::string(name), nullptr};
  if (!vert.ok || !frag.ok) {
    engine_.log().Write("Shader \"" + std::string(name) + "\" not found: " + (vert.ok ? frag.error : vert.error));
  } else {
    entry.shader = std::make_unique<Shader>(std::string(name), std::move(vert.bytes), std::move(frag.bytes));
  }
  entries_.push_back(std::move(entry));
  return entries_.back().shader.get();
}

Shader& ShaderLibrary::Add(std::string name, std::string vertexSource, std::string fragmentSource) {
  Entry* e = Lookup(name);
  // The first shader under a name wins and the new sources are dropped, which keeps earlier
  // pointers to it valid.
  if (e && e->shader) return *e->shader;
  // `name` is copied here, not moved, because the new entry below still needs it.
  auto shader = std::make_unique<Shader>(name, std::move(vertexSource), std::move(fragmentSource));
  Shader& ref = *shader;
  if (e) {
    e->shader = std::move(shader);  // a remembered miss becomes known
  } else {
    entries_.push_back({std::move(name), std::move(shader)});
  }
  return ref;
}

// Remembered misses are left out, so this can be smaller than the list.
int ShaderLibrary::count() const {
  return static_cast<int>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.shader != nullptr; }));
}

}  // namespace lull
