#pragma once
#include <vector>

namespace engine {

// GLSL sources of the engine's own shaders, compiled into the library.
struct EmbeddedShader {
  const char* file;
  const char* source;
};
const std::vector<EmbeddedShader>& EmbeddedShaders();

}  // namespace engine
