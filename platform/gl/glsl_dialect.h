// One GLSL source for both backends. The renderer's shaders (its own and the materials') are
// written in the part GLSL 3.30 and GLSL ES 3.00 share; what differs is the first lines: the
// version and, for ES, the default precisions (ES fragment shaders have none for float).
//
// Public surface: GlslHeader, GlslSource.
#pragma once

#include <string>
#include <string_view>

#include "platform/gl/gl_api.h"

namespace lull {

// The lines a shader for `api` begins with, each ending in a newline.
std::string_view GlslHeader(GlApi api);

// `source` ready for `api`: a first line (after nothing but blank space) that is a "#version"
// line is replaced by the header; a source with no "#version" line at all gets the header in
// front; a source whose "#version" line comes later (after a comment) is the author's and comes
// back unchanged.
std::string GlslSource(std::string_view source, GlApi api);

}  // namespace lull
