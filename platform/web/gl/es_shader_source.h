// Desktop GLSL to GLSL ES 3.00 for the browser's WebGL2: the renderer's shaders are written as
// "#version 330 core" and keep to what both languages share, so only the version line changes,
// and default precisions are declared (ES has none for float in fragment shaders).
#pragma once

#include <string>
#include <string_view>

namespace lull::web {

// The first line, when it is a "#version" line after nothing but blank space, becomes
// "#version 300 es" followed by highp float and int precisions; other text comes back unchanged.
std::string EsShaderSource(std::string_view source);

}  // namespace lull::web
