#pragma name Engine/Error
#pragma blend opaque
// What a shader that cannot be compiled draws instead: plain magenta, easy to spot.
#ifdef VERTEX
uniform mat4 _MatrixVP;
in vec3 a_Position;
void main() {
  gl_Position = _MatrixVP * vec4(a_Position, 1.0);
}
#endif
#ifdef FRAGMENT
precision mediump float;
out vec4 o_color;
void main() {
  o_color = vec4(1.0, 0.0, 1.0, 1.0);
}
#endif
