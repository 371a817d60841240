#pragma name SpriteMasks/Variant
#pragma keywords POTATO_MODE LIGHT_TEXTURE
#pragma blend alpha
#pragma default _Color 1 1 1 1
#pragma default _AmbientLight 1 1 1 1
#pragma default _LightTexture black
#pragma default _MaskTex clear
#pragma default _MaskData black
#pragma default _AlphaCutoff 0.2
// A sprite drawn like the default sprite shaders, its alpha multiplied by how much of a
// mask sprite covers the pixel's world position. This one source is built as every mask
// shader: MASK_SOFT takes the mask's alpha itself (else 1 above the cut-off, 0 below),
// MASK_OUTSIDE keeps the complement, MASK_UNLIT skips the 2D lights, and MASK_MULTI
// reads many masks from a float data texture instead of one from uniforms.
//
// A mask is centred on its rectangle: the mask position is the rectangle's middle, its
// texels are _MaskScale world units wide and it turns by _MaskAngle. Pixels outside the
// rectangle, and every pixel of a mask with a zero scale (a disabled mask), are not
// covered.
#ifdef VERTEX
uniform mat4 _MatrixVP;
uniform vec4 _Color;
in vec3 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_screen;
out vec2 v_world;
void main() {
  gl_Position = _MatrixVP * vec4(a_Position, 1.0);
  v_uv = a_TexCoord;
  v_color = a_Color * _Color;
  v_screen = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
  v_world = a_Position.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform vec4 _AmbientLight;
#ifdef LIGHT_TEXTURE
uniform sampler2D _LightTexture;
#endif
#ifdef MASK_MULTI
uniform highp sampler2D _MaskData;
#else
uniform vec4 _RectMin;
uniform vec4 _RectMax;
uniform vec4 _MaskPosition;
uniform vec4 _MaskScale;
uniform float _MaskAngle;
uniform float _AlphaCutoff;
#endif
in vec2 v_uv;
in vec4 v_color;
in vec2 v_screen;
in vec2 v_world;
out vec4 o_color;

float Coverage(vec2 world, vec2 position, float angle, vec2 scale, vec4 rect, float cutoff) {
  if (abs(scale.x) < 1e-12 || abs(scale.y) < 1e-12) return 0.0;
  vec2 d = world - position;
  float c = cos(angle);
  float s = sin(angle);
  vec2 local = vec2(c * d.x + s * d.y, c * d.y - s * d.x) / scale;
  vec2 texel = local + (rect.xy + rect.zw) * 0.5;
  if (texel.x < rect.x || texel.y < rect.y || texel.x >= rect.z || texel.y >= rect.w) return 0.0;
  float a = texture(_MaskTex, texel / vec2(textureSize(_MaskTex, 0))).a;
#ifdef MASK_SOFT
  return a;
#else
  return a > cutoff ? 1.0 : 0.0;
#endif
}

#ifdef MASK_MULTI
// Floats of the data texture by index: texel i holds floats 4i .. 4i + 3.
float Data(int i) {
  vec4 t = texelFetch(_MaskData, ivec2(i / 4, 0), 0);
  int k = i - (i / 4) * 4;
  return k == 0 ? t.x : (k == 1 ? t.y : (k == 2 ? t.z : t.w));
}
#ifdef MASK_SOFT
const int kStep = 6;
#else
const int kStep = 7;
#endif
// Bounds the loop however the data texture is filled.
const int kMaxRecords = 512;

// The union of every mask listed in the data texture.
float MaskFactor(vec2 world) {
  int length = textureSize(_MaskData, 0).x * 4;
  int header = int(Data(0) + 0.5);
  float covered = 0.0;
  for (int n = 0; n < kMaxRecords; ++n) {
    int d = 1 + n * kStep;
    if (d + kStep > header || d + kStep > length) break;
    int rect = int(Data(d + 5) + 0.5);
    int r = length - 4 * rect;
    if (rect < 1 || r < 0) continue;
    vec4 box = vec4(Data(r), Data(r + 1), Data(r + 2), Data(r + 3));
#ifdef MASK_SOFT
    float cutoff = 0.0;
#else
    float cutoff = Data(d + 6);
#endif
    covered = max(covered, Coverage(world, vec2(Data(d), Data(d + 1)), Data(d + 2), vec2(Data(d + 3), Data(d + 4)),
                                    box, cutoff));
    if (covered >= 1.0) break;
  }
  return covered;
}
#else
float MaskFactor(vec2 world) {
  return Coverage(world, _MaskPosition.xy, _MaskAngle, _MaskScale.xy, vec4(_RectMin.xy, _RectMax.xy), _AlphaCutoff);
}
#endif

void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color;
  float f = MaskFactor(v_world);
#ifdef MASK_OUTSIDE
  f = 1.0 - f;
#endif
  c.a *= f;
#ifndef MASK_UNLIT
  vec3 light = _AmbientLight.rgb;
#if defined(LIGHT_TEXTURE) && !defined(POTATO_MODE)
  light += texture(_LightTexture, v_screen).rgb;
#endif
  c.rgb *= light;
#endif
  o_color = c;
}
#endif
