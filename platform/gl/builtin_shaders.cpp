#include "platform/gl/builtin_shaders.h"

namespace lull {

const char* BuiltinShaders::UiVertex() {
  return R"(layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 4) in vec2 a_local;
layout(location = 5) in vec4 a_shape;
layout(location = 6) in float a_kind;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
flat out vec4 v_shape;
flat out float v_kind;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_shape = a_shape;
  v_kind = a_kind;
  gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
}
)";
}

// Distances are canvas units, negative inside. Coverage comes from the distance over the size of a
// screen pixel in canvas units, so edges stay one pixel soft whatever the element's scale.
const char* BuiltinShaders::UiFragment() {
  return R"(in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
flat in vec4 v_shape;
flat in float v_kind;
uniform sampler2D u_texture;
out vec4 fragColor;

float sdRoundBox(vec2 p, vec2 b, float r) {
  r = min(r, min(b.x, b.y));
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdEllipse(vec2 p, vec2 ab) {
  ab = max(ab, vec2(1e-3));
  float k0 = length(p / ab);
  float k1 = length(p / (ab * ab));
  return k1 > 0.0 ? k0 * (k0 - 1.0) / k1 : -min(ab.x, ab.y);
}
float sdSegment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  float h = clamp(dot(pa, ba) / max(dot(ba, ba), 1e-6), 0.0, 1.0);
  return length(pa - ba * h);
}

void main() {
  float kind = v_kind;
  bool textured = kind >= 8.0;
  if (textured) kind -= 8.0;
  int k = int(kind + 0.5);
  vec4 color = v_color;
  if (k == 5) {
    fragColor = vec4(color.rgb, color.a * texture(u_texture, v_uv).r);
    return;
  }
  vec2 half_ = abs(v_shape.xy);
  vec2 p = v_local;
  float d;
  if (k == 1) {
    d = sdRoundBox(p, half_, max(v_shape.z, 0.0));
  } else if (k == 2) {
    d = sdEllipse(p, half_);
  } else if (k == 3) {
    float t = max(v_shape.w, 0.0);
    float e = sdEllipse(p, half_);
    d = abs(e + 0.5 * t) - 0.5 * t;
  } else if (k == 4) {
    float t = max(v_shape.w, 0.0);
    vec2 a = vec2(-half_.x + 0.5 * t, half_.y - 0.5 * t);
    vec2 b = vec2(half_.x - 0.5 * t, 0.0);
    vec2 c = vec2(-half_.x + 0.5 * t, -half_.y + 0.5 * t);
    d = min(sdSegment(p, a, b), sdSegment(p, b, c)) - 0.5 * t;
  } else {
    d = sdRoundBox(p, half_, 0.0);
  }
  vec2 fw = fwidth(v_local);
  float pixel = max(0.7071 * length(fw), 1e-4);
  float coverage = clamp(0.5 - d / pixel, 0.0, 1.0);
  if (textured) color *= texture(u_texture, v_uv);
  fragColor = vec4(color.rgb, color.a * coverage);
}
)";
}

const char* BuiltinShaders::ParticleVertex() {
  return R"(in vec3 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";
}

// The soft round splat: alpha (1 - r^2)^2 with r the distance from the centre in radii; the two
// programs differ only in the colour they paint it with.
#define LULL_SPLAT_FRAGMENT(RGB)                                                                  \
  "in vec2 v_uv;\n"                                                                               \
  "in vec4 v_color;\n"                                                                            \
  "out vec4 fragColor;\n"                                                                         \
  "void main() {\n"                                                                               \
  "  vec2 q = v_uv * 2.0 - 1.0;\n"                                                                \
  "  float r2 = dot(q, q);\n"                                                                     \
  "  // The quad's corners, outside the splat, add nothing: left alone, not blended with zero.\n" \
  "  if (r2 >= 1.0) discard;\n"                                                                   \
  "  float s = 1.0 - r2;\n"                                                                       \
  "  fragColor = vec4(" RGB                                                                       \
  ", v_color.a * s * s);\n"                                                                       \
  "}\n"

const char* BuiltinShaders::ParticleFragment() { return LULL_SPLAT_FRAGMENT("v_color.rgb"); }

const char* BuiltinShaders::ParticleDensityFragment() { return LULL_SPLAT_FRAGMENT("1.0, 1.0, 1.0"); }

#undef LULL_SPLAT_FRAGMENT

const char* BuiltinShaders::MeshVertex() {
  return R"(in vec3 a_position;
in vec3 a_normal;
uniform mat4 u_mvp;
uniform mat4 u_model;
out vec3 v_normal;
void main() {
  v_normal = mat3(u_model) * a_normal;
  gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";
}

// One light from the upper left, in front of a camera on the -z side, plus a floor of ambient.
const char* BuiltinShaders::MeshFragment() {
  return R"(in vec3 v_normal;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
  vec3 n = normalize(v_normal);
  float light = max(dot(n, normalize(vec3(-0.4, 0.7, -0.6))), 0.0);
  fragColor = vec4(_Color.rgb * (0.35 + 0.65 * light), _Color.a);
}
)";
}

// Lines stream the same coloured, textured quads as particles: one vertex program serves both.
const char* BuiltinShaders::LineVertex() { return ParticleVertex(); }

// u runs 0..1 across the ribbon: its long edges fade over one pixel.
const char* BuiltinShaders::LineFragment() {
  return R"(in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
  float edge = min(v_uv.x, 1.0 - v_uv.x);
  float coverage = clamp(edge / max(fwidth(v_uv.x), 1e-4) + 0.5, 0.0, 1.0);
  fragColor = vec4(v_color.rgb, v_color.a * coverage);
}
)";
}

}  // namespace lull
