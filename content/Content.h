#pragma once

namespace content {

// Registers every scene, template and asset builder of the game.
void RegisterContent();
// The scene the game starts in.
inline constexpr const char* kFirstScene = "Menu";

}  // namespace content
