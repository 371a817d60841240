#pragma name Brellow/LiquidScreen
#pragma blend alpha
#pragma default _Color 1 1 1 1
#pragma default _Threshold 0.45 0 0 0
// The liquid layer as the water camera drew it: soft portions that overlap enough merge
// into one body of liquid with a firm edge and a lighter rim.
#ifdef VERTEX
uniform mat4 _MatrixVP;
uniform vec4 _Color;
in vec3 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = _MatrixVP * vec4(a_Position, 1.0);
  v_uv = a_TexCoord;
  v_color = a_Color * _Color;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Threshold;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec4 c = texture(_MainTex, v_uv);
  float t = _Threshold.x;
  if (c.a < t) discard;
  vec3 rgb = c.rgb / max(c.a, 0.001);
  float rim = 1.0 - smoothstep(t, t + 0.12, c.a);
  o_color = vec4(mix(rgb, vec3(1.0), rim * 0.35), 0.88) * v_color;
}
#endif
