#pragma once
#include <vector>

namespace engine {

// GLSL sources compiled into the binary (see brellow_embed_glsl).
struct EmbeddedShader {
  const char* file;
  const char* source;
};
// The engine's own shaders.
const std::vector<EmbeddedShader>& EmbeddedShaders();

}  // namespace engine
