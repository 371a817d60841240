#pragma name Hidden/PhotoMode2D/Accumulate
#pragma keywords DOUBLE_BUFFER
#pragma blend additive
#pragma default _Weight 1
#pragma default _SampleTint 1 1 1 1
// One exposure frame, weighted and tinted. Added onto the target by blending, or, where
// a target cannot be read and blended at once, written as the sum so far plus the frame.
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
uniform sampler2D _MainTex;
uniform sampler2D _BackgroundTex;
uniform float _Weight;
uniform vec4 _SampleTint;
in vec2 v_uv;
out vec4 o_color;
void main() {
  vec3 sample_ = texture(_MainTex, v_uv).rgb * _SampleTint.rgb * _Weight;
#ifdef DOUBLE_BUFFER
  o_color = vec4(texture(_BackgroundTex, v_uv).rgb + sample_, 1.0);
#else
  o_color = vec4(sample_, 1.0);
#endif
}
#endif
