// A material: a shader plus named parameters (colours, vectors, floats, textures) the shader reads.
// Parameters sit in a small flat array; setting one that exists changes it in place, so a steady
// frame that sets the same parameters allocates nothing. Plain data: the GL backend uploads it.
//
// Public surface: MaterialPropertyType, MaterialProperty, BlendMode, Material (name, blendMode,
// shader, SetColor/GetColor, SetVector/GetVector, SetFloat/GetFloat, SetTexture/GetTexture,
// HasProperty, properties).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math_types.h"
#include "platform/render/texture_ref.h"

namespace lull {

class Shader;
class Texture;
class RenderTexture;

enum class MaterialPropertyType { Float, Color, Vector, Texture };

struct MaterialProperty {
  std::string name;
  MaterialPropertyType type = MaterialPropertyType::Float;
  Vec4 vector;         // Color (r, g, b, a as x, y, z, w) and Vector
  float value = 0;     // Float
  TextureRef texture;  // Texture; not owned
};

// How the backend combines the material's output with what is already drawn.
enum class BlendMode { Opaque, Alpha, Additive };

class Material {
 public:
  // `shader` is not owned (the ShaderLibrary keeps it) and may be null: the backend then draws
  // with its fallback. Every float, vec4 and sampler2D uniform the shader declares starts as a
  // parameter of value 0 (no texture).
  explicit Material(Shader* shader);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;
  BlendMode blendMode = BlendMode::Alpha;

  Shader* shader() const { return shader_; }

  // A Set of a name that exists overwrites the value (and its kind); a new name is appended.
  void SetColor(std::string_view name, Color c);
  void SetVector(std::string_view name, Vec4 v);
  void SetFloat(std::string_view name, float v);
  void SetTexture(std::string_view name, Texture* t);
  void SetTexture(std::string_view name, RenderTexture* t);
  void SetTexture(std::string_view name, TextureRef t);
  void SetTexture(std::string_view name, std::nullptr_t) { SetTexture(name, TextureRef{}); }

  // A missing name, or one of another kind, reads as zero (no texture). Colours and vectors are
  // both four floats to the shader, so GetColor and GetVector read either.
  Color GetColor(std::string_view name) const;
  Vec4 GetVector(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  TextureRef GetTexture(std::string_view name) const;

  // Whether the name is a parameter: declared by the shader or set on this material.
  bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }

  // Every parameter, for the backend's uniform upload.
  std::span<const MaterialProperty> properties() const { return properties_; }

 private:
  const MaterialProperty* Find(std::string_view name) const;
  MaterialProperty& FindOrAdd(std::string_view name);
  Shader* shader_;
  std::vector<MaterialProperty> properties_;
};

}  // namespace lull
