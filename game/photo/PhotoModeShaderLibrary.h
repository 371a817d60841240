#pragma once
#include <memory>
#include <string>

#include "engine/render/Shader.h"

namespace game {

// The photo-mode shaders, registered with the shader library on first use.
struct PhotoModeShaderLibrary {
  static constexpr const char* Accumulate = "Hidden/PhotoMode2D/Accumulate";
  static constexpr const char* Display = "Hidden/PhotoMode2D/Display";
  static constexpr const char* Viewfinder = "Hidden/PhotoMode2D/Viewfinder";
  static std::shared_ptr<engine::Shader> Find(const std::string& name);
};

}  // namespace game
