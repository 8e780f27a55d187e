/*
 * Keeps shader parameters in one array searched by name from the front. The constructor fills it
 * from the shader's declared uniforms, the setters find or append an entry and then write its kind
 * and the matching field, and the getters check the kind before reading that field.
 */
#include "platform/render/material.h"

#include <algorithm>

#include "platform/render/shader.h"

namespace lull {

namespace {
// Room for the blob material's five parameters and a few more before a Set of a new name grows
// the array.
constexpr size_t kInitialProperties = 8;
}  // namespace

Material::Material(Shader* shader) : shader_(shader) {
  size_t declared = shader ? shader->properties().size() : 0;
  // Leaves room for four names beyond the declared ones: 3 declared reserve 8, 10 declared reserve
  // 14.
  properties_.reserve(std::max(kInitialProperties, declared + 4));
  if (!shader) return;
  for (const ShaderProperty& sp : shader->properties()) {
    MaterialProperty p;
    p.name = sp.name;
    switch (sp.type) {
      case ShaderPropertyType::Float:
        p.type = MaterialPropertyType::Float;
        break;
      case ShaderPropertyType::Vector:
        p.type = MaterialPropertyType::Vector;
        break;
      case ShaderPropertyType::Texture:
        p.type = MaterialPropertyType::Texture;
        break;
      case ShaderPropertyType::Other:
        // This continues the for loop, not the switch, so the push_back below is skipped and the
        // uniform gets no entry.
        continue;
    }
    properties_.push_back(std::move(p));
  }
}

const MaterialProperty* Material::Find(std::string_view name) const {
  for (const MaterialProperty& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

// The reference holds only until the next new name, because appending can move the whole array. A
// new entry is a Float of 0 until the caller sets its kind.
MaterialProperty& Material::FindOrAdd(std::string_view name) {
  for (MaterialProperty& p : properties_)
    if (p.name == name) return p;
  MaterialProperty& p = properties_.emplace_back();
  p.name = name;
  return p;
}

void Material::SetColor(std::string_view name, Color c) {
  MaterialProperty& p = FindOrAdd(name);
  // A vec4 uniform starts as Vector and becomes Color here; both kinds use the same four floats.
  p.type = MaterialPropertyType::Color;
  p.vector = {c.r, c.g, c.b, c.a};
}

void Material::SetVector(std::string_view name, Vec4 v) {
  MaterialProperty& p = FindOrAdd(name);
  p.type = MaterialPropertyType::Vector;
  p.vector = v;
}

void Material::SetFloat(std::string_view name, float v) {
  MaterialProperty& p = FindOrAdd(name);
  p.type = MaterialPropertyType::Float;
  p.value = v;
}

void Material::SetTexture(std::string_view name, TextureRef t) {
  MaterialProperty& p = FindOrAdd(name);
  p.type = MaterialPropertyType::Texture;
  p.texture = t;
}

void Material::SetTexture(std::string_view name, Texture* t) { SetTexture(name, TextureRef{t}); }
void Material::SetTexture(std::string_view name, RenderTexture* t) { SetTexture(name, TextureRef{t}); }

Color Material::GetColor(std::string_view name) const {
  Vec4 v = GetVector(name);
  // A missing name gives alpha 0 as well, so the result is transparent black rather than opaque
  // black.
  return {v.x, v.y, v.z, v.w};
}

Vec4 Material::GetVector(std::string_view name) const {
  const MaterialProperty* p = Find(name);
  if (!p || (p->type != MaterialPropertyType::Color && p->type != MaterialPropertyType::Vector)) return {};
  return p->vector;
}

float Material::GetFloat(std::string_view name) const {
  const MaterialProperty* p = Find(name);
  // The kind decides, not the stored number: after SetFloat and then SetVector on one name, the
  // old float is still in the entry but this returns 0.
  return p && p->type == MaterialPropertyType::Float ? p->value : 0.f;
}

TextureRef Material::GetTexture(std::string_view name) const {
  const MaterialProperty* p = Find(name);
  return p && p->type == MaterialPropertyType::Texture ? p->texture : TextureRef{};
}

}  // namespace lull
