#include "platform/render/shader.h"

#include <cctype>

namespace lull {

namespace {

// The source without // and /* */ comments (each comment becomes one space).
std::string StripComments(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
      out += '\n';
    } else if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t end = s.find("*/", i + 2);
      i = end == std::string_view::npos ? s.size() : end + 1;
      out += ' ';
    } else {
      out += s[i];
    }
  }
  return out;
}

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Splits a declaration into identifier tokens and single punctuation characters.
std::vector<std::string_view> Tokens(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    if (std::isspace(static_cast<unsigned char>(s[i]))) {
      ++i;
    } else if (IsIdentChar(s[i])) {
      size_t j = i;
      while (j < s.size() && IsIdentChar(s[j])) ++j;
      out.push_back(s.substr(i, j - i));
      i = j;
    } else {
      out.push_back(s.substr(i, 1));
      ++i;
    }
  }
  return out;
}

bool IsQualifier(std::string_view t) {
  return t == "lowp" || t == "mediump" || t == "highp" || t == "flat" || t == "smooth";
}

ShaderPropertyType TypeOf(std::string_view t) {
  if (t == "float") return ShaderPropertyType::Float;
  if (t == "vec4") return ShaderPropertyType::Vector;
  if (t == "sampler2D") return ShaderPropertyType::Texture;
  return ShaderPropertyType::Other;
}

}  // namespace

Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)), vertex_(std::move(vertexSource)), fragment_(std::move(fragmentSource)) {
  ParseUniforms(vertex_);
  ParseUniforms(fragment_);
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const ShaderProperty& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

void Shader::ParseUniforms(std::string_view source) {
  std::string text = StripComments(source);
  std::string_view rest(text);
  while (!rest.empty()) {
    size_t semi = rest.find(';');
    std::string_view stmt = rest.substr(0, semi);
    rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
    // Preprocessor lines (#version ...) have no semicolon and end up in front of the first
    // declaration's statement, so the declaration starts at its `uniform` token.
    std::vector<std::string_view> tok = Tokens(stmt);
    size_t u = 0;
    while (u < tok.size() && tok[u] != "uniform") ++u;
    if (u == tok.size()) continue;
    size_t i = u + 1;
    while (i < tok.size() && IsQualifier(tok[i])) ++i;
    if (i >= tok.size()) continue;
    std::string_view type = tok[i++];
    // `uniform Block { ... }` declares a block, not a parameter.
    bool block = false;
    for (size_t k = i; k < tok.size(); ++k) block |= tok[k] == "{";
    if (block) continue;
    ShaderPropertyType kind = TypeOf(type);
    bool expectName = true;
    ShaderProperty* last = nullptr;  // the parameter the last name added (none for a repeat)
    for (; i < tok.size(); ++i) {
      std::string_view t = tok[i];
      if (t == ",") {
        expectName = true;
      } else if (t == "[") {
        // An array is not a material parameter, whatever its element type.
        if (last) last->type = ShaderPropertyType::Other;
        while (i < tok.size() && tok[i] != "]") ++i;
      } else if (expectName && IsIdentChar(t.front())) {
        expectName = false;
        last = nullptr;
        if (FindProperty(t)) continue;
        properties_.push_back({std::string(t), kind});
        last = &properties_.back();
      }
    }
  }
}

}  // namespace lull
