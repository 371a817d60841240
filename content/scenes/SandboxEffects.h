#pragma once

namespace engine {
class GameObject;
}

namespace game {
class EnviromentSettings;
}

namespace content {

// The name of the scene's post-processing volume, which the options panel drives.
inline constexpr const char* kPostProcessingVolume = "Post-processing";

// What acts on the player's view in every play scene: the scene's post-processing volume
// (whose vignette the stun darkens) and the stun service with its beep.
void AddScreenEffects();
// Snow and rain over the view, switched by the environment settings.
void AddWeather(engine::GameObject& camera, game::EnviromentSettings& environment);

}  // namespace content
