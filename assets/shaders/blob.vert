#version 330 core
// The blob field, drawn as a UI raw image: a screen-space quad whose texture coordinates span the
// blob camera's render texture (the image's uvRect). Inputs as the desktop backend feeds a raw
// image's material: a_position in screen pixels, a_uv, a_color = image colour x tint x group alpha.
in vec3 a_position;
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
