#pragma once
#include <functional>
#include <string>

namespace game {

// The scene custom maps are played in, as the autosave knows it.
class CustomMapScene {
 public:
  static constexpr const char* sceneName = "Custom Map";

  // The name of the map being played there. The map loader (CustomMapLoader,
  // game/editors) lies above the autosave and fills this from a static initialiser;
  // unset, the scene's own name stands.
  static std::function<std::string()>& playedMapName();
};

}  // namespace game
