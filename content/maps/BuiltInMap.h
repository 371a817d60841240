#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

namespace engine {
class Sprite;
}

namespace content {

// One built-in map: a scene of its own with the sandbox's services, tools and spawn menu,
// its own camera, limits and gravity, and the world its builder puts in. The menu shows a
// cell for each registered map, named exactly like its scene, in registration order.
struct BuiltInMap {
  std::string scene;
  // The menu cell's picture.
  std::function<std::shared_ptr<engine::Sprite>()> thumbnail;
  engine::Color sky{0.56f, 0.68f, 0.78f, 1};
  engine::Vec3 cameraStart{0, 2.5f, -10};
  float cameraSize = 5;
  engine::Vec2 movementMin{-30, -2};
  engine::Vec2 movementMax{30, 25};
  float zoomMin = 1.5f;
  float zoomMax = 14;
  engine::Vec2 gravity{0, -9.81f};
  // Builds the map's own world; runs after the services, before the tools.
  std::function<void()> buildWorld;
  // Puts down the map's loose catalogue items. Left out when the scene opens to restore an
  // autosave, which brings those items back where the player left them.
  std::function<void()> placeItems;
};

// Registers the map's scene and adds it to the menu's list; a second registration of the
// same scene name replaces the first in its place.
void RegisterBuiltInMap(BuiltInMap map);
const std::vector<BuiltInMap>& BuiltInMaps();

// Every built-in map of the game (the sandbox itself is registered on its own).
void RegisterBuiltInMaps();

}  // namespace content
