#version 330 core
// Two ramps over the accumulated particle density b (alpha of _MainTex): the body where
// b * _Scale + _Threshold.x > 0 in _Color, the rim where b * _Scale + _Threshold.y > 0 in _Bottom,
// nothing (transparent) outside the rim.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _Bottom;
uniform vec4 _Threshold;
uniform float _Scale;
out vec4 fragColor;
void main() {
  float b = texture(_MainTex, v_uv).a;
  float body = clamp(b * _Scale + _Threshold.x, 0.0, 1.0);
  float rim = clamp(b * _Scale + _Threshold.y, 0.0, 1.0);
  vec3 c = mix(_Bottom.rgb, _Color.rgb, body);
  fragColor = vec4(c, rim * v_color.a);
}
