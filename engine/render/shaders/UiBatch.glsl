#pragma name Engine/UiBatch
#pragma keywords UI_SLOTS_1 UI_SLOTS_2 UI_SLOTS_3 UI_SLOTS_4 UI_SLOTS_5 UI_SLOTS_6 UI_SLOTS_7
#pragma blend alpha
#pragma default _Color 1 1 1 1
// The interface's default look, as Engine/SpriteUnlit draws it, for up to eight textures
// in one draw: each vertex names the unit its graphic's texture is bound on. A keyword
// UI_SLOTS_n samples n units (none of them: eight).
#ifdef VERTEX
uniform mat4 _MatrixVP;
uniform vec4 _Color;
in vec3 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
in float a_Slot;
out vec2 v_uv;
out vec4 v_color;
flat out int v_slot;
void main() {
  gl_Position = _MatrixVP * vec4(a_Position, 1.0);
  v_uv = a_TexCoord;
  v_color = a_Color * _Color;
  v_slot = int(a_Slot + 0.5);
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform sampler2D _UiTex1;
uniform sampler2D _UiTex2;
uniform sampler2D _UiTex3;
uniform sampler2D _UiTex4;
uniform sampler2D _UiTex5;
uniform sampler2D _UiTex6;
uniform sampler2D _UiTex7;
in vec2 v_uv;
in vec4 v_color;
flat in int v_slot;
out vec4 o_color;
// A triangle's vertices name one slot, so each branch is taken by whole triangles. A
// renderer without real branches (a software one) runs every branch for every pixel, so a
// run draws with the variant that samples as many units as it holds textures.
#if defined(UI_SLOTS_1)
#define SLOTS 1
#elif defined(UI_SLOTS_2)
#define SLOTS 2
#elif defined(UI_SLOTS_3)
#define SLOTS 3
#elif defined(UI_SLOTS_4)
#define SLOTS 4
#elif defined(UI_SLOTS_5)
#define SLOTS 5
#elif defined(UI_SLOTS_6)
#define SLOTS 6
#elif defined(UI_SLOTS_7)
#define SLOTS 7
#else
#define SLOTS 8
#endif
vec4 Sample() {
#if SLOTS > 1
  if (v_slot == 1) return texture(_UiTex1, v_uv);
#endif
#if SLOTS > 2
  if (v_slot == 2) return texture(_UiTex2, v_uv);
#endif
#if SLOTS > 3
  if (v_slot == 3) return texture(_UiTex3, v_uv);
#endif
#if SLOTS > 4
  if (v_slot == 4) return texture(_UiTex4, v_uv);
#endif
#if SLOTS > 5
  if (v_slot == 5) return texture(_UiTex5, v_uv);
#endif
#if SLOTS > 6
  if (v_slot == 6) return texture(_UiTex6, v_uv);
#endif
#if SLOTS > 7
  if (v_slot == 7) return texture(_UiTex7, v_uv);
#endif
  return texture(_MainTex, v_uv);
}
void main() {
  o_color = Sample() * v_color;
}
#endif
