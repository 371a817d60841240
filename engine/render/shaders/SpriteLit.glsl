#pragma name Engine/SpriteLit
#pragma keywords POTATO_MODE LIGHT_TEXTURE SPRITE_SLOTS_2 SPRITE_SLOTS_3 SPRITE_SLOTS_4 SPRITE_SLOTS_5 SPRITE_SLOTS_6 SPRITE_SLOTS_7 SPRITE_SLOTS_8
#pragma blend alpha
#pragma default _Color 1 1 1 1
#pragma default _AmbientLight 1 1 1 1
#pragma default _LightTexture black
// Sprites lit by the 2D lights: an ambient colour, plus, when the light pass has drawn
// one, a screen-sized light buffer added on top. A keyword SPRITE_SLOTS_n draws sprites of
// n textures in one call: each vertex names the unit its sprite's texture is bound on.
#ifdef VERTEX
uniform mat4 _MatrixVP;
uniform vec4 _Color;
in vec3 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
in float a_Slot;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_screen;
flat out int v_slot;
void main() {
  gl_Position = _MatrixVP * vec4(a_Position, 1.0);
  v_uv = a_TexCoord;
  v_color = a_Color * _Color;
  v_screen = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
  v_slot = int(a_Slot + 0.5);
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _SpriteTex1;
uniform sampler2D _SpriteTex2;
uniform sampler2D _SpriteTex3;
uniform sampler2D _SpriteTex4;
uniform sampler2D _SpriteTex5;
uniform sampler2D _SpriteTex6;
uniform sampler2D _SpriteTex7;
uniform vec4 _AmbientLight;
#ifdef LIGHT_TEXTURE
uniform sampler2D _LightTexture;
#endif
in vec2 v_uv;
in vec4 v_color;
in vec2 v_screen;
flat in int v_slot;
out vec4 o_color;
#if defined(SPRITE_SLOTS_2)
#define SLOTS 2
#elif defined(SPRITE_SLOTS_3)
#define SLOTS 3
#elif defined(SPRITE_SLOTS_4)
#define SLOTS 4
#elif defined(SPRITE_SLOTS_5)
#define SLOTS 5
#elif defined(SPRITE_SLOTS_6)
#define SLOTS 6
#elif defined(SPRITE_SLOTS_7)
#define SLOTS 7
#elif defined(SPRITE_SLOTS_8)
#define SLOTS 8
#else
#define SLOTS 1
#endif
// A sprite's vertices name one slot, so each branch is taken by whole triangles; a
// software renderer still runs every branch at every pixel, which the batcher weighs.
vec4 Sample() {
#if SLOTS > 1
  if (v_slot == 1) return texture(_SpriteTex1, v_uv);
#endif
#if SLOTS > 2
  if (v_slot == 2) return texture(_SpriteTex2, v_uv);
#endif
#if SLOTS > 3
  if (v_slot == 3) return texture(_SpriteTex3, v_uv);
#endif
#if SLOTS > 4
  if (v_slot == 4) return texture(_SpriteTex4, v_uv);
#endif
#if SLOTS > 5
  if (v_slot == 5) return texture(_SpriteTex5, v_uv);
#endif
#if SLOTS > 6
  if (v_slot == 6) return texture(_SpriteTex6, v_uv);
#endif
#if SLOTS > 7
  if (v_slot == 7) return texture(_SpriteTex7, v_uv);
#endif
  return texture(_MainTex, v_uv);
}
void main() {
  vec4 c = Sample() * v_color;
  vec3 light = _AmbientLight.rgb;
#if defined(LIGHT_TEXTURE) && !defined(POTATO_MODE)
  light += texture(_LightTexture, v_screen).rgb;
#endif
  o_color = vec4(c.rgb * light, c.a);
}
#endif
