#pragma once

namespace content {

inline constexpr const char* kSandboxScene = "Sandbox";

// The sandbox: camera, floor and backdrop, the scene services, and the five catalogue
// props dropped from a little height so they fall, collide and come to rest.
void RegisterSandboxScene();

// Pieces other play scenes share: the sandbox camera, and the scene services (registry,
// heat, spawner, environment, audio, and the interface canvas with the dialogue).
void AddSandboxCamera();
// The floor: a ground strip whose top is at y = 0.
void AddSandboxFloor();
void AddSandboxServices();
// What the player works with, after the world is in: the tools, photo mode, the service
// pages, the drone and body controls and the way back to the menu.
void AddSandboxPlayerInterface();

}  // namespace content
