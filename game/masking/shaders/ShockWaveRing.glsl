#pragma name Effects/ShockWaveRing
#pragma blend alpha
#pragma default _Color 1 1 1 1
#pragma default _WaveDistanceFromCenter -1 0 0 0
#pragma default _RingSpawnPosition 0.5 0.5 0 0
#pragma default _RingWidth 0.08 0 0 0
// A ring on the screen around _RingSpawnPosition (viewport coordinates, origin at the
// bottom left) whose radius, in viewport heights, is the wave distance: negative values
// have not reached the screen yet, and the ring fades as it grows towards 2.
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
precision highp float;
uniform sampler2D _MainTex;
uniform float _WaveDistanceFromCenter;
uniform vec4 _RingSpawnPosition;
uniform float _RingWidth;
uniform vec4 _ScreenParams;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_screen;
out vec4 o_color;
void main() {
  float radius = _WaveDistanceFromCenter;
  // Across in viewport heights, so the ring stays round on a wide screen.
  float aspect = _ScreenParams.y > 0.0 ? _ScreenParams.x / _ScreenParams.y : 1.0;
  vec2 offset = v_screen - _RingSpawnPosition.xy;
  float d = length(vec2(offset.x * aspect, offset.y));
  float half_width = max(_RingWidth * 0.5, 1e-4);
  float band = radius < 0.0 ? 0.0 : 1.0 - smoothstep(0.0, half_width, abs(d - radius));
  float fade = clamp(1.0 - radius * 0.5, 0.0, 1.0);
  vec4 c = texture(_MainTex, v_uv) * v_color;
  o_color = vec4(c.rgb, c.a * band * fade);
}
#endif
