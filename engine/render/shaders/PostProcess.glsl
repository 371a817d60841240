#pragma name Engine/PostProcess
#pragma keywords BLOOM_PREFILTER BLOOM_BLUR DISTORTION CHROMATIC BLOOM GRADING HUE_SHIFT TONEMAP_NEUTRAL TONEMAP_ACES VIGNETTE GRAIN
#pragma blend opaque
#pragma default _BloomTex black
#pragma default _Distortion 0 1 1 1
#pragma default _DistortionCenter 0.5 0.5 0 0
#pragma default _ColorAdjust 1 1 0 1
#pragma default _ColorFilter 1 1 1 1
#pragma default _WhiteBalance 1 1 1 1
#pragma default _VignetteCenter 0.5 0.5 0 0
// Every full-screen colour effect in one pass, in this order: lens distortion moves
// where the picture is read, chromatic aberration splits the read, bloom is added,
// then exposure, white balance, contrast, colour filter, hue and saturation, then
// tonemapping, and vignette and grain last so neither is graded away. Each effect is
// compiled in only when its keyword is on, so a pass pays for the effects in force alone
// (a software rasteriser runs both sides of a branch).
// The bloom chain's steps are variants of the same shader. BLOOM_PREFILTER keeps what
// is brighter than the threshold (_Params.x), each colour clamped to _Params.y first so
// one hot pixel cannot flood the glow. BLOOM_BLUR averages a 4 x 4 block with four
// bilinear reads half a texel off each diagonal, for each step down and up the chain;
// _Params.x weights the result, _TexelSize.xy is one texel of the source.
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
precision highp float;
#if defined(BLOOM_PREFILTER)
uniform sampler2D _MainTex;
uniform vec4 _Params;
in vec2 v_uv;
out vec4 o_color;
void main() {
  vec3 c = min(texture(_MainTex, v_uv).rgb, vec3(_Params.y));
  float bright = max(c.r, max(c.g, c.b));
  o_color = vec4(c * (max(bright - _Params.x, 0.0) / max(bright, 1e-4)), 1.0);
}
#elif defined(BLOOM_BLUR)
uniform sampler2D _MainTex;
uniform vec4 _TexelSize;
uniform vec4 _Params;
in vec2 v_uv;
out vec4 o_color;
void main() {
  vec2 t = _TexelSize.xy;
  vec3 c = texture(_MainTex, v_uv + vec2(-t.x, -t.y)).rgb + texture(_MainTex, v_uv + vec2(t.x, -t.y)).rgb +
           texture(_MainTex, v_uv + vec2(-t.x, t.y)).rgb + texture(_MainTex, v_uv + vec2(t.x, t.y)).rgb;
  o_color = vec4(c * 0.25 * _Params.x, 1.0);
}
#else
uniform sampler2D _MainTex;
uniform sampler2D _BloomTex;
uniform vec4 _Bloom;             // x intensity, y 1 when the bloom texture is drawn
uniform vec4 _BloomTint;
uniform vec4 _Distortion;        // x intensity, y and z axis multipliers, w 1 / scale
uniform vec4 _DistortionCenter;
uniform vec4 _Chromatic;         // x intensity
uniform vec4 _ColorAdjust;       // x exposure factor, y contrast factor, z hue shift in turns, w saturation factor
uniform vec4 _ColorFilter;
uniform vec4 _WhiteBalance;      // channel factors
uniform vec4 _Tonemap;           // x: 0 none, 1 neutral, 2 ACES
uniform vec4 _Vignette;          // x intensity, y smoothness, z rounded, w aspect
uniform vec4 _VignetteCenter;
uniform vec4 _VignetteColor;
uniform vec4 _Grain;             // x intensity, y response, z seed
in vec2 v_uv;
out vec4 o_color;

const vec3 kLuma = vec3(0.2126, 0.7152, 0.0722);

#ifdef DISTORTION
vec2 Distort(vec2 uv) {
  vec2 p = uv - _DistortionCenter.xy;
  vec2 k = _Distortion.x * _Distortion.yz;
  p *= 1.0 - k * dot(p, p) * 1.5;
  return _DistortionCenter.xy + p * _Distortion.w;
}
#endif

vec4 Read(vec2 uv) {
#ifdef CHROMATIC
  vec2 off = (uv - 0.5) * _Chromatic.x * 0.05;
  vec4 mid = texture(_MainTex, uv);
  return vec4(texture(_MainTex, uv - off).r, mid.g, texture(_MainTex, uv + off).b, mid.a);
#else
  return texture(_MainTex, uv);
#endif
}

#ifdef HUE_SHIFT
vec3 RgbToHsv(vec3 c) {
  float mx = max(c.r, max(c.g, c.b)), mn = min(c.r, min(c.g, c.b)), d = mx - mn;
  float h = 0.0;
  if (d > 1e-6) {
    if (mx == c.r) h = mod((c.g - c.b) / d, 6.0);
    else if (mx == c.g) h = (c.b - c.r) / d + 2.0;
    else h = (c.r - c.g) / d + 4.0;
  }
  return vec3(h / 6.0, mx > 0.0 ? d / mx : 0.0, mx);
}

vec3 HsvToRgb(vec3 c) {
  vec3 k = clamp(abs(mod(c.x * 6.0 + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
  return c.z * mix(vec3(1.0), k, c.y);
}
#endif

// Straight up to 0.6, then an exponential shoulder that reaches 1 only at infinity:
// mid-tones and hues stay as they are, highlights roll off.
vec3 Neutral(vec3 x) {
  const float s = 0.6;
  vec3 over = max(x - s, 0.0);
  return min(x, vec3(s)) + (1.0 - s) * (1.0 - exp(-over / (1.0 - s)));
}

// A rational fit of the filmic reference curve.
vec3 Aces(vec3 x) {
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main() {
#ifdef DISTORTION
  vec2 uv = Distort(v_uv);
#else
  vec2 uv = v_uv;
#endif
  vec4 read = Read(uv);
  vec3 c = read.rgb;
#ifdef BLOOM
  c += texture(_BloomTex, uv).rgb * _Bloom.x * _BloomTint.rgb;
#endif
#ifdef GRADING
  c *= _ColorAdjust.x;
  c *= _WhiteBalance.rgb;
  c = max((c - 0.5) * _ColorAdjust.y + 0.5, 0.0);
  c *= _ColorFilter.rgb;
#endif
#ifdef HUE_SHIFT
  vec3 hsv = RgbToHsv(c);
  hsv.x = fract(hsv.x + _ColorAdjust.z);
  c = HsvToRgb(hsv);
#endif
#ifdef GRADING
  c = max(mix(vec3(dot(c, kLuma)), c, _ColorAdjust.w), 0.0);
#endif
#if defined(TONEMAP_ACES)
  c = Aces(c);
#elif defined(TONEMAP_NEUTRAL)
  c = Neutral(c);
#endif
#ifdef VIGNETTE
  vec2 d = abs(v_uv - _VignetteCenter.xy) * _Vignette.x * 2.0;
  if (_Vignette.z > 0.5) d.x *= _Vignette.w;
  float f = pow(clamp(1.0 - dot(d, d), 0.0, 1.0), 1.0 + _Vignette.y * 4.0);
  c = mix(_VignetteColor.rgb, c, f);
#endif
#ifdef GRAIN
  float n = fract(sin(dot(v_uv * 512.0 + _Grain.z, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
  float lit = clamp(dot(c, kLuma), 0.0, 1.0);
  c = max(c + n * _Grain.x * mix(1.0, 1.0 - sqrt(lit), _Grain.y), 0.0);
#endif
  o_color = vec4(c, read.a);
}
#endif
#endif
