#pragma name Hidden/PhotoMode2D/Viewfinder
#pragma blend alpha
#pragma default _Color 1 1 1 1
#pragma default _GlitchBandPixels 6
#pragma default _ScanlinePeriod 2
#pragma default _DepthFocus 0.5 0.5 0 0
#pragma default _StylizeReferenceSize 640 360 0.0015625 0.0027777778
#pragma default _OutlineColor 0 0 0 1
// The stylise pass over the photo: depth of field around the focus point, sharpening,
// outlines, light streaks, a quantised palette with ordered dither, halftone dots,
// glitch bands and scanlines. Every amount at 0 leaves the picture as it is.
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
precision highp float;
uniform sampler2D _MainTex;
uniform float _PaletteAmount, _DitherAmount, _GlitchAmount, _GlitchBandPixels, _GlitchSeed;
uniform float _OutlineAmount, _ScanlineAmount, _ScanlinePeriod, _StreakAmount, _HalftoneAmount;
uniform float _SharpenAmount, _DepthAmount;
uniform vec4 _DepthFocus, _StylizeReferenceSize, _OutlineColor;
uniform vec4 _PaletteColors[16];
uniform float _PaletteCount;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

float hash(float n) { return fract(sin(n) * 43758.5453); }

vec3 nearestPaletteColor(vec3 c) {
  vec3 best = c;
  float bestD = 1e9;
  for (int i = 0; i < 16; ++i) {
    if (float(i) >= _PaletteCount) break;
    vec3 p = _PaletteColors[i].rgb;
    float d = dot(c - p, c - p);
    if (d < bestD) { bestD = d; best = p; }
  }
  return best;
}

void main() {
  vec2 px = _StylizeReferenceSize.zw;
  vec2 pixel = v_uv * _StylizeReferenceSize.xy;
  vec2 uv = v_uv;
  if (_GlitchAmount > 0.0) {
    float band = floor(pixel.y / max(_GlitchBandPixels, 1.0));
    float r = hash(band + _GlitchSeed);
    if (r < _GlitchAmount * 0.5) uv.x += (hash(band * 7.0 + _GlitchSeed) - 0.5) * 0.1 * _GlitchAmount;
  }
  vec3 c = texture(_MainTex, uv).rgb;
  if (_DepthAmount > 0.0) {
    float blur = clamp(distance(uv, _DepthFocus.xy) * 2.0, 0.0, 1.0) * _DepthAmount * 4.0;
    vec3 sum = vec3(0.0);
    for (int i = -2; i <= 2; ++i)
      for (int j = -2; j <= 2; ++j) sum += texture(_MainTex, uv + vec2(float(i), float(j)) * px * blur).rgb;
    c = sum / 25.0;
  }
  vec3 n = texture(_MainTex, uv + vec2(0.0, px.y)).rgb, s = texture(_MainTex, uv - vec2(0.0, px.y)).rgb;
  vec3 e = texture(_MainTex, uv + vec2(px.x, 0.0)).rgb, w = texture(_MainTex, uv - vec2(px.x, 0.0)).rgb;
  if (_SharpenAmount > 0.0) c += (4.0 * c - n - s - e - w) * _SharpenAmount * 0.5;
  if (_OutlineAmount > 0.0) {
    float edge = clamp(length(n - s) + length(e - w), 0.0, 1.0);
    c = mix(c, _OutlineColor.rgb, edge * _OutlineAmount);
  }
  if (_StreakAmount > 0.0) {
    vec3 streak = vec3(0.0);
    for (int i = 1; i <= 6; ++i) {
      vec2 o = vec2(float(i) * 3.0 * px.x, 0.0);
      streak += max(texture(_MainTex, uv + o).rgb - 0.8, 0.0) + max(texture(_MainTex, uv - o).rgb - 0.8, 0.0);
    }
    c += streak * _StreakAmount * 0.5;
  }
  if (_DitherAmount > 0.0) {
    int ix = int(mod(pixel.x, 4.0)), iy = int(mod(pixel.y, 4.0));
    int bayer[16] = int[16](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);
    c += (float(bayer[iy * 4 + ix]) / 16.0 - 0.5) * 0.25 * _DitherAmount;
  }
  if (_PaletteAmount > 0.0 && _PaletteCount >= 1.0) c = mix(c, nearestPaletteColor(c), _PaletteAmount);
  if (_HalftoneAmount > 0.0) {
    vec2 cell = fract(pixel / 6.0) - 0.5;
    float lum = dot(c, vec3(0.299, 0.587, 0.114));
    float dot_ = step(length(cell), sqrt(lum) * 0.6);
    c = mix(c, c * dot_, _HalftoneAmount);
  }
  if (_ScanlineAmount > 0.0) {
    float line = step(mod(pixel.y, max(_ScanlinePeriod, 2.0)), max(_ScanlinePeriod, 2.0) * 0.5);
    c *= 1.0 - line * _ScanlineAmount * 0.5;
  }
  o_color = vec4(c, 1.0) * v_color;
}
#endif
