#version 330 core
// Soft blobs from the particle density the blob camera accumulated into its render texture.
//
// _MainTex   RGBA16F render texture, cleared to transparent black; every particle is splatted
//            additively, adding (1 - r^2)^2 x alpha to the alpha channel (r: distance from the
//            particle centre in radii). The alpha channel is the density b: one lone opaque
//            particle peaks at 1, overlapping particles add up.
// _Threshold (-blobThreshold x s, -edgeThreshold x s, 0, 0) and _Scale = s, so that
//            b x _Scale + _Threshold.x = s (b - blobThreshold): a ramp that rises from 0 to 1 over a
//            density step of 1/s above the body threshold (and .y likewise for the edge).
// _Color     the colour at the top of the screen, _Bottom the colour at the bottom.
//
// Body: filled with the vertical blend of the two colours. Edge: the rim between the edge and the
// body thresholds, a lighter, translucent halo around each body that fades outward.
//
// The density is read with a cubic B-spline filter built from four bilinear taps, so the contour
// of the quarter-resolution field is smooth (curvature-continuous) on the full-resolution screen,
// where plain bilinear reads would show the texel grid as facets. A ramp steeper than a screen
// pixel (s = 40 on the menu page) is widened to 1.5 pixels with fwidth, which anti-aliases the
// edge without softening the wide ramps (s = 2 on the statistics page). A triangular dither of one
// 8-bit step removes the bands the slow colour and alpha ramps would otherwise show.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Bottom;
uniform vec4 _Threshold;
uniform float _Scale;
out vec4 fragColor;

const float kRimAlpha = 0.6;     // opacity of the edge halo where it meets the body
const float kRimLighten = 0.3;   // the halo's colour: this far from the body colour toward white

// Cubic B-spline sample of the texture from four bilinear reads.
vec4 SampleSmooth(sampler2D tex, vec2 uv) {
  vec2 size = vec2(textureSize(tex, 0));
  vec2 p = uv * size - 0.5;
  vec2 i = floor(p);
  vec2 f = p - i;
  vec2 f2 = f * f;
  vec2 f3 = f2 * f;
  vec2 w0 = (1.0 / 6.0) * (-f3 + 3.0 * f2 - 3.0 * f + 1.0);
  vec2 w1 = (1.0 / 6.0) * (3.0 * f3 - 6.0 * f2 + 4.0);
  vec2 w2 = (1.0 / 6.0) * (-3.0 * f3 + 3.0 * f2 + 3.0 * f + 1.0);
  vec2 w3 = (1.0 / 6.0) * f3;
  vec2 g0 = w0 + w1;
  vec2 g1 = w2 + w3;
  // Each pair of texels read as one bilinear tap between their centres, in texels, then in uv.
  vec2 h0 = (i - 0.5 + w1 / g0) / size;
  vec2 h1 = (i + 1.5 + w3 / g1) / size;
  return g0.y * (g0.x * texture(tex, vec2(h0.x, h0.y)) + g1.x * texture(tex, vec2(h1.x, h0.y))) +
         g1.y * (g0.x * texture(tex, vec2(h0.x, h1.y)) + g1.x * texture(tex, vec2(h1.x, h1.y)));
}

// 0 below the threshold, 1 a density step of 1/_Scale above it, smooth in between; never steeper
// than 1.5 screen pixels.
float Ramp(float t) {
  float w = max(1.0, 1.5 * fwidth(t));
  return smoothstep(0.5 - 0.5 * w, 0.5 + 0.5 * w, t);
}

// Two uniform numbers in [0, 1) per screen pixel, fixed over time so the dither does not crawl.
vec2 Hash2(vec2 pixel) {
  uvec2 q = uvec2(ivec2(pixel));
  uint h = q.x * 1664525u + q.y * 1013904223u;
  h ^= h >> 16; h *= 0x7feb352du; h ^= h >> 15; h *= 0x846ca68bu; h ^= h >> 16;
  uint k = h * 747796405u + 2891336453u;
  k ^= k >> 16; k *= 0x7feb352du; k ^= k >> 15;
  return vec2(h, k) * (1.0 / 4294967296.0);
}

void main() {
  float b = max(SampleSmooth(_MainTex, v_uv).a, 0.0);
  float tBody = b * _Scale + _Threshold.x;
  float tEdge = b * _Scale + _Threshold.y;
  float body = Ramp(tBody);
  float edge = Ramp(tEdge);
  // Across the rim, 0 at the edge threshold to 1 at the body threshold (tEdge - tBody is the
  // constant _Threshold.y - _Threshold.x): the halo thickens toward the body.
  float across = clamp(tEdge / max(_Threshold.y - _Threshold.x, 1e-4), 0.0, 1.0);
  float halo = kRimAlpha * mix(0.45, 1.0, smoothstep(0.0, 1.0, across));

  // Top colour at the top of the screen, eased into the bottom colour toward the bottom.
  float y = clamp(v_uv.y, 0.0, 1.0);
  y = y * y * (3.0 - 2.0 * y);
  vec4 base = mix(_Bottom, _Color, y);
  vec3 rim = mix(base.rgb, vec3(1.0), kRimLighten);

  vec3 rgb = mix(rim, base.rgb, body);
  float a = max(edge, body) * mix(halo, 1.0, body) * base.a;

  vec4 c = vec4(rgb, a) * v_color;
  vec2 n = Hash2(gl_FragCoord.xy);
  float dither = (n.x + n.y - 1.0) / 255.0;  // triangular, one 8-bit step either way
  // Outside every halo the image stays exactly transparent.
  fragColor = clamp(c + vec4(dither, dither, dither, c.a > 0.0 ? dither : 0.0), 0.0, 1.0);
}
