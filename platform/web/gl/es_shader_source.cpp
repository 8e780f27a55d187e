#include "platform/web/gl/es_shader_source.h"

namespace lull::web {

std::string EsShaderSource(std::string_view s) {
  size_t start = s.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || s.substr(start, 8) != "#version") return std::string(s);
  size_t eol = s.find('\n', start);
  std::string_view rest = eol == std::string_view::npos ? std::string_view() : s.substr(eol + 1);
  // highp: the blob field and the UI's distances need full float precision in fragment shaders,
  // where mobile GPUs would otherwise default to mediump.
  std::string out = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  out += rest;
  return out;
}

}  // namespace lull::web
