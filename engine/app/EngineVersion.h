#pragma once

namespace engine {

// The engine's own name and version, apart from the game's: diagnostics name both.
inline constexpr const char* kEngineName = "Engine";
inline constexpr const char* kEngineVersion = "1.0.0";

}  // namespace engine
