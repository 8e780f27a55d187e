#version 330 core
// Soft blobs from the particle density the blob camera accumulated into its render texture.
//
// _MainTex   R16F render texture (one channel), cleared to 0; every particle is splatted
//            additively, adding (1 - r^2)^2 x alpha to the red channel (r: distance from the
//            particle centre in radii). The red channel is the density b: one lone opaque
//            particle peaks at 1, overlapping particles add up.
// _Threshold (-blobThreshold x s, -edgeThreshold x s, 0, 0) and _Scale = s, so that
//            b x _Scale + _Threshold.x = s (b - blobThreshold): a ramp that rises from 0 to 1 over a
//            density step of 1/s above the body threshold (and .y likewise for the edge).
// _Color     the colour at the top of the screen, _Bottom the colour at the bottom.
// _MainTex_Content  set by the renderer: the box (x0, y0, x1, y1 in uv) outside which _MainTex is
//            still transparent black this frame. Declaring it promises that this shader is
//            transparent there too and reads no farther than 2 texels around a sample point, so
//            the renderer draws the image only over the box grown by that much.
//
// Body: filled with the vertical blend of the two colours, a little lighter where the density is
// deep, so the blob seems lit from inside. Edge: a soft glow in the body colour between the edge and
// body thresholds whose opacity falls smoothly to nothing at the edge threshold (no visible outline).
//
// The density is read with a cubic B-spline filter built from four bilinear taps, so the contour
// of the quarter-resolution field is smooth (curvature-continuous) on the full-resolution screen,
// where plain bilinear reads would show the texel grid as facets. A ramp steeper than a screen
// pixel (s = 40 on the menu page) is widened to 1.5 pixels with fwidth, which anti-aliases the
// edge without softening the wide ramps (s = 2 on the statistics page). A triangular dither of one
// 8-bit step removes the bands the slow colour and alpha ramps would otherwise show. The image is
// drawn with alpha blending: pixels it leaves transparent are discarded rather than shaded.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Bottom;
uniform vec4 _Threshold;
uniform float _Scale;
uniform vec4 _MainTex_Content;
out vec4 fragColor;

const float kGlowAlpha = 0.85;   // opacity of the glow where it meets the body
const float kGlowLighten = 0.3;  // the glow's outer fringe: this far toward white (light, not shade)
const float kCoreLighten = 0.18; // the deep core of the body: this far toward white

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
  // Beyond the filter's reach of the drawn texels the density is 0 and the image transparent.
  vec2 reach = 2.0 / vec2(textureSize(_MainTex, 0));
  if (any(lessThan(v_uv, _MainTex_Content.xy - reach)) || any(greaterThan(v_uv, _MainTex_Content.zw + reach))) {
    fragColor = vec4(0.0);
    return;
  }
  float b = max(SampleSmooth(_MainTex, v_uv).r, 0.0);
  float tBody = b * _Scale + _Threshold.x;
  float body = Ramp(tBody);
  // Across the rim, 0 at the edge threshold to 1 at the body threshold (in density units, so the
  // glow keeps its width whatever the body ramp's steepness).
  float s = max(_Scale, 1e-4);
  float edgeDensity = -_Threshold.y / s, bodyDensity = -_Threshold.x / s;
  float across = clamp((b - edgeDensity) / max(bodyDensity - edgeDensity, 1e-4), 0.0, 1.0);
  float glow = kGlowAlpha * across * across;
  // Neither body nor glow: the image is transparent here, so the pixel is left as it is (with alpha
  // blending that is exactly what a transparent colour would give). The derivatives above were all
  // taken before this branch; on a software rasterizer a block of such pixels skips the rest.
  if (body <= 0.0 && glow <= 0.0) discard;
  // Depth inside the body: 0 at the body threshold, 1 a density of 10 deeper (many layers of
  // particles), so the light gathers toward the middle of a grown field.
  float core = smoothstep(bodyDensity, bodyDensity + 10.0, b);

  // Top colour in the upper part of the screen, eased into the bottom colour below; the blend
  // spans the middle of the screen, where the field lives, so the gradient shows across the blob.
  float y = smoothstep(0.2, 0.85, clamp(v_uv.y, 0.0, 1.0));
  vec4 base = mix(_Bottom, _Color, y);
  vec3 bodyRgb = mix(base.rgb, vec3(1.0), kCoreLighten * core);

  vec3 glowRgb = mix(base.rgb, vec3(1.0), kGlowLighten * (1.0 - across));
  vec3 rgb = mix(glowRgb, bodyRgb, body);
  float a = mix(glow, 1.0, body) * base.a;

  vec4 c = vec4(rgb, a) * v_color;
  vec2 n = Hash2(gl_FragCoord.xy);
  float dither = (n.x + n.y - 1.0) / 255.0;  // triangular, one 8-bit step either way
  // Outside every glow the image stays exactly transparent.
  fragColor = clamp(c + vec4(dither, dither, dither, c.a > 0.0 ? dither : 0.0), 0.0, 1.0);
}
