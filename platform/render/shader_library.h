// The engine's shaders by name: `engine.System<ShaderLibrary>().Find("blob")` loads
// assets/shaders/blob.vert and blob.frag once (through the engine's asset files, synchronously) and
// keeps the shader for the engine's lifetime, so Shader pointers stay valid.
//
// Public surface: ShaderLibrary (Find, Add, count).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/shader.h"
#include "platform/scene/engine_system.h"

namespace lull {

class Engine;

class ShaderLibrary : public EngineSystem {
 public:
  explicit ShaderLibrary(Engine& engine) : engine_(engine) {}

  // The shader `name` (letters, digits, '_' and '-' only), loaded on first request. A name that
  // is malformed or whose files cannot be read gives nullptr and one log line; later requests for
  // it answer nullptr at once without touching the files again. Meant for scene set-up: the
  // first request reads files.
  Shader* Find(std::string_view name);
  // Registers a shader built from sources in code (built-in shaders, tests); replaces nothing:
  // when `name` is already known the existing shader is returned and the sources are dropped.
  Shader& Add(std::string name, std::string vertexSource, std::string fragmentSource);
  // Shaders loaded or added so far (misses not counted).
  int count() const;

 private:
  struct Entry {
    std::string name;
    std::unique_ptr<Shader> shader;  // null: a remembered miss
  };
  Entry* Lookup(std::string_view name);
  Engine& engine_;
  std::vector<Entry> entries_;
};

}  // namespace lull
