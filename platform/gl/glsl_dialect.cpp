#include "platform/gl/glsl_dialect.h"

namespace lull {

std::string_view GlslHeader(GlApi api) {
  // highp: the blob field and the UI's distances need full float precision in fragment shaders,
  // where mobile GPUs would otherwise default to mediump.
  if (api == GlApi::Es30) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

std::string GlslSource(std::string_view s, GlApi api) {
  const std::string_view header = GlslHeader(api);
  size_t start = s.find_first_not_of(" \t\r\n");
  if (start != std::string_view::npos && s.substr(start, 8) == "#version") {
    size_t eol = s.find('\n', start);
    std::string out(header);
    if (eol != std::string_view::npos) out += s.substr(eol + 1);
    return out;
  }
  if (s.starts_with("#version") || s.find("\n#version") != std::string_view::npos) return std::string(s);
  std::string out(header);
  out += s;
  return out;
}

}  // namespace lull
