// A shader program as data: its name, GLSL 3.30 vertex and fragment sources, and the uniforms they
// declare (so a material knows which parameters it has). The GL backend compiles and links it.
//
// Public surface: ShaderPropertyType, ShaderProperty, Shader (name, vertexSource, fragmentSource,
// properties, FindProperty, gpu).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/gpu_resource.h"

namespace lull {

// float, vec4 (colours and vectors alike), sampler2D; anything else (matrices, vec2/vec3, ints,
// arrays) is Other and set by the backend itself, not through a material.
enum class ShaderPropertyType { Float, Vector, Texture, Other };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Other;
};

class Shader {
 public:
  // Reads the `uniform` declarations of both sources (comments skipped, one list without repeats).
  Shader(std::string name, std::string vertexSource, std::string fragmentSource);
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return name_; }
  const std::string& vertexSource() const { return vertex_; }
  const std::string& fragmentSource() const { return fragment_; }
  // In order of first declaration, vertex source first.
  std::span<const ShaderProperty> properties() const { return properties_; }
  const ShaderProperty* FindProperty(std::string_view name) const;

  GpuResourceSlot gpu;  // backend state (the linked program), see gpu_resource.h

 private:
  void ParseUniforms(std::string_view source);
  std::string name_, vertex_, fragment_;
  std::vector<ShaderProperty> properties_;
};

}  // namespace lull
