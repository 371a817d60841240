#pragma name Engine/Blit
#pragma blend opaque
// Copies a texture over the whole target; positions arrive in clip space.
#ifdef VERTEX
in vec3 a_Position;
in vec2 a_TexCoord;
out vec2 v_uv;
void main() {
  gl_Position = vec4(a_Position.xy, 0.0, 1.0);
  v_uv = a_TexCoord;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
in vec2 v_uv;
out vec4 o_color;
void main() {
  o_color = texture(_MainTex, v_uv);
}
#endif
