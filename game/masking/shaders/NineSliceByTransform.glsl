#pragma name Sprites/NineSliceByTransform
#pragma keywords POTATO_MODE LIGHT_TEXTURE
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
#ifdef VERTEX
uniform mat4 _MatrixVP;
in vec3 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
out vec2 v_uv;
out vec2 v_screen;
void main() {
  gl_Position = _MatrixVP * vec4(a_Position, 1.0);
  v_uv = a_TexCoord;
  v_screen = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _BorderNorm;
uniform vec4 _Scale;
uniform vec4 _SpriteSize;
uniform vec4 _RectUV;
uniform vec4 _TileCenter;
uniform vec4 _TileDensity;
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

void main() {
  vec2 t = (v_uv - _RectUV.xy) / max(_RectUV.zw, vec2(1e-6));
  vec2 p = vec2(Slice(t.x, _BorderNorm.x, _BorderNorm.z, _Scale.x, _TileCenter.x > 0.5, _TileDensity.x),
                Slice(t.y, _BorderNorm.y, _BorderNorm.w, _Scale.y, _TileCenter.y > 0.5, _TileDensity.y));
  vec4 c = texture(_MainTex, _RectUV.xy + p * _RectUV.zw) * _Color;
  vec3 light = _AmbientLight.rgb;
#if defined(LIGHT_TEXTURE) && !defined(POTATO_MODE)
  light += texture(_LightTexture, v_screen).rgb;
#endif
  o_color = vec4(c.rgb * light, c.a);
}
#endif
