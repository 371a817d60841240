/*
 * Makes sure the embedded shaders are registered before a name is looked up.
 */
#include "game/photo/PhotoModeShaderLibrary.h"

namespace engine {
const std::vector<EmbeddedShader>& PhotoModeShaders();
}

namespace game {

std::shared_ptr<engine::Shader> PhotoModeShaderLibrary::Find(const std::string& name) {
  // The comma expression yields true, giving the one-time static initialiser a value to store.
  static const bool registered = (engine::Shader::RegisterAll(engine::PhotoModeShaders()), true);
  (void)registered;
  return engine::Shader::Find(name);
}

}  // namespace game
