#pragma name Engine/Light2D
#pragma blend additive
#pragma default _LightParams 0 1 0 0
// One 2D light into the light buffer. Positions are world space; a_TexCoord is the
// offset from the light's centre in units of its outer radius (zero for shapes filled
// evenly); the vertex colour is the light's colour times its intensity.
// _LightParams.x: inner radius / outer radius, .y: falloff exponent.
#ifdef VERTEX
uniform mat4 _MatrixVP;
in vec3 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
out vec2 v_offset;
out vec4 v_color;
void main() {
  gl_Position = _MatrixVP * vec4(a_Position.xy, 0.0, 1.0);
  v_offset = a_TexCoord;
  v_color = a_Color;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform vec4 _LightParams;
in vec2 v_offset;
in vec4 v_color;
out vec4 o_color;
void main() {
  float d = length(v_offset);
  float inner = _LightParams.x;
  float t = clamp((d - inner) / max(1.0 - inner, 1e-4), 0.0, 1.0);
  float attenuation = pow(1.0 - t, _LightParams.y);
  o_color = vec4(v_color.rgb * attenuation, 1.0);
}
#endif
