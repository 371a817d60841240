#pragma once
#include <string>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/io/Record.h"
#include "game/core/ContraptionData.h"

namespace game {

// One autosave file's record: the scene it was made in, the camera, a picture and every
// physical object as a contraption.
struct AutoSaveData {
  // The scene's name, or the custom map's name in the custom-map scene.
  std::string mapName;
  engine::Vec3 cameraPosition;
  float cameraZoom = 0.0f;
  engine::Vec2 contraptionPosition;
  // Base64 of a JPG.
  std::string thumbnail;
  ContraptionData contraptionData;
  BRELLOW_RECORD(AutoSaveData, mapName, cameraPosition, cameraZoom, contraptionPosition, thumbnail, contraptionData)
};

}  // namespace game
