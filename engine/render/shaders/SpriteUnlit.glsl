#pragma name Engine/SpriteUnlit
#pragma keywords POTATO_MODE
#pragma blend alpha
#pragma default _Color 1 1 1 1
// Sprites as they are: texture times vertex colour (HDR values allowed) times _Color.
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
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  o_color = texture(_MainTex, v_uv) * v_color;
}
#endif
