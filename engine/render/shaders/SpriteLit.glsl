#pragma name Engine/SpriteLit
#pragma keywords POTATO_MODE LIGHT_TEXTURE
#pragma blend alpha
#pragma default _Color 1 1 1 1
#pragma default _AmbientLight 1 1 1 1
#pragma default _LightTexture black
// Sprites lit by the 2D lights: an ambient colour, plus, when the light pass has drawn
// one, a screen-sized light buffer added on top.
#ifdef VERTEX
uniform mat4 _MatrixVP;
uniform vec4 _Color;
in vec3 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_screen;
void main() {
  gl_Position = _MatrixVP * vec4(a_Position, 1.0);
  v_uv = a_TexCoord;
  v_color = a_Color * _Color;
  v_screen = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _AmbientLight;
#ifdef LIGHT_TEXTURE
uniform sampler2D _LightTexture;
#endif
in vec2 v_uv;
in vec4 v_color;
in vec2 v_screen;
out vec4 o_color;
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color;
  vec3 light = _AmbientLight.rgb;
#if defined(LIGHT_TEXTURE) && !defined(POTATO_MODE)
  light += texture(_LightTexture, v_screen).rgb;
#endif
  o_color = vec4(c.rgb * light, c.a);
}
#endif
