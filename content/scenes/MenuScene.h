#pragma once

namespace content {

inline constexpr const char* kMenuScene = "Menu";

// The menu the game starts in: the persistent start-up services (content cache and its
// preload, server settings, advertisements) and the menu's interface and controller.
void RegisterMenuScene();

}  // namespace content
