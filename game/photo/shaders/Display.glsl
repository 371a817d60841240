#pragma name Hidden/PhotoMode2D/Display
#pragma blend opaque
#pragma default _Color 1 1 1 1
// The accumulated exposure drawn back in front of the capture camera, scaled by _Color.
#ifdef VERTEX
uniform mat4 _MatrixVP;
in vec3 a_Position;
in vec2 a_TexCoord;
out vec2 v_uv;
void main() {
  gl_Position = _MatrixVP * vec4(a_Position, 1.0);
  v_uv = a_TexCoord;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 v_uv;
out vec4 o_color;
void main() {
  o_color = vec4(texture(_MainTex, v_uv).rgb * _Color.rgb, 1.0);
}
#endif
