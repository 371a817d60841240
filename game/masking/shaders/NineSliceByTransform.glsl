#pragma name Sprites/NineSliceByTransform
#pragma keywords POTATO_MODE LIGHT_TEXTURE SPRITE_SLOTS_2 SPRITE_SLOTS_3 SPRITE_SLOTS_4 SPRITE_SLOTS_5 SPRITE_SLOTS_6 SPRITE_SLOTS_7 SPRITE_SLOTS_8
#pragma slot_values _Color _BorderNorm _Scale _SpriteSize _RectUV _TileCenter _TileDensity
#pragma blend alpha
#pragma default _AmbientLight 1 1 1 1
#pragma default _LightTexture black
#pragma default _Color 1 1 1 1
#pragma default _BorderNorm 0 0 0 0
#pragma default _Scale 1 1 0 0
#pragma default _SpriteSize 1 1 0 0
#pragma default _RectUV 0 0 1 1
#pragma default _TileCenter 0 0 0 0
#pragma default _TileDensity 1 1 0 0
// A sprite drawn as one quad stretched by its transform, re-mapped so that its borders
// keep their size in texels while the centre stretches (or repeats). Borders that do not
// fit the stretched quad shrink together. Lit by the 2D lights as the default lit sprites are.
// A keyword SPRITE_SLOTS_n draws n sprites of their own textures and values in one call:
// each vertex names the slot its sprite's texture is bound on and its values sit at.
#ifdef VERTEX
uniform mat4 _MatrixVP;
in vec3 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
in float a_Slot;
out vec2 v_uv;
out vec2 v_screen;
flat out int v_slot;
void main() {
  gl_Position = _MatrixVP * vec4(a_Position, 1.0);
  v_uv = a_TexCoord;
  v_screen = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
  v_slot = int(a_Slot + 0.5);
}
#endif
#ifdef FRAGMENT
precision highp float;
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
uniform sampler2D _MainTex;
uniform sampler2D _SpriteTex1;
uniform sampler2D _SpriteTex2;
uniform sampler2D _SpriteTex3;
uniform sampler2D _SpriteTex4;
uniform sampler2D _SpriteTex5;
uniform sampler2D _SpriteTex6;
uniform sampler2D _SpriteTex7;
flat in int v_slot;
#if SLOTS > 1
uniform vec4 _ColorSlots[SLOTS];
uniform vec4 _BorderNormSlots[SLOTS];
uniform vec4 _ScaleSlots[SLOTS];
uniform vec4 _RectUVSlots[SLOTS];
uniform vec4 _TileCenterSlots[SLOTS];
uniform vec4 _TileDensitySlots[SLOTS];
#define _Color _ColorSlots[v_slot]
#define _BorderNorm _BorderNormSlots[v_slot]
#define _Scale _ScaleSlots[v_slot]
#define _RectUV _RectUVSlots[v_slot]
#define _TileCenter _TileCenterSlots[v_slot]
#define _TileDensity _TileDensitySlots[v_slot]
#else
uniform vec4 _Color;
uniform vec4 _BorderNorm;
uniform vec4 _Scale;
uniform vec4 _RectUV;
uniform vec4 _TileCenter;
uniform vec4 _TileDensity;
#endif
uniform vec4 _AmbientLight;
#ifdef LIGHT_TEXTURE
uniform sampler2D _LightTexture;
#endif
in vec2 v_uv;
in vec2 v_screen;
out vec4 o_color;

// One axis: t is the position across the quad (0..1), lo and hi the borders as shares of
// the sprite, stretch the scale along the axis. Returns the position inside the sprite.
float Slice(float t, float lo, float hi, float stretch, bool tile, float density) {
  float s = max(stretch, 1e-4);
  float edges = lo + hi;
  float shrink = edges > s ? s / edges : 1.0;
  float a = lo * shrink / s;
  float b = 1.0 - hi * shrink / s;
  if (t < a) return t * s;
  if (t > b) return 1.0 - (1.0 - t) * s;
  float centre = max(1.0 - edges, 1e-4);
  float f = (t - a) / max(b - a, 1e-6);
  if (tile) f = fract(f * max((b - a) * s / centre, 1e-4) * density);
  return lo + f * centre;
}

// A sprite's vertices name one slot, so each branch is taken by whole triangles; a
// software renderer still runs every branch at every pixel, which the batcher weighs.
vec4 Sample(vec2 uv) {
#if SLOTS > 1
  if (v_slot == 1) return texture(_SpriteTex1, uv);
#endif
#if SLOTS > 2
  if (v_slot == 2) return texture(_SpriteTex2, uv);
#endif
#if SLOTS > 3
  if (v_slot == 3) return texture(_SpriteTex3, uv);
#endif
#if SLOTS > 4
  if (v_slot == 4) return texture(_SpriteTex4, uv);
#endif
#if SLOTS > 5
  if (v_slot == 5) return texture(_SpriteTex5, uv);
#endif
#if SLOTS > 6
  if (v_slot == 6) return texture(_SpriteTex6, uv);
#endif
#if SLOTS > 7
  if (v_slot == 7) return texture(_SpriteTex7, uv);
#endif
  return texture(_MainTex, uv);
}

void main() {
  vec2 t = (v_uv - _RectUV.xy) / max(_RectUV.zw, vec2(1e-6));
  vec2 p = vec2(Slice(t.x, _BorderNorm.x, _BorderNorm.z, _Scale.x, _TileCenter.x > 0.5, _TileDensity.x),
                Slice(t.y, _BorderNorm.y, _BorderNorm.w, _Scale.y, _TileCenter.y > 0.5, _TileDensity.y));
  vec4 c = Sample(_RectUV.xy + p * _RectUV.zw) * _Color;
  vec3 light = _AmbientLight.rgb;
#if defined(LIGHT_TEXTURE) && !defined(POTATO_MODE)
  light += texture(_LightTexture, v_screen).rgb;
#endif
  o_color = vec4(c.rgb * light, c.a);
}
#endif
