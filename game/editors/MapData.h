#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/io/Record.h"
#include "game/core/ContraptionData.h"
#include "game/core/MapPropData.h"
#include "game/core/ModItemData.h"

namespace game {

// One picture of a map's shared table.
struct CachedTextureData {
  std::string base64;
  BRELLOW_RECORD(CachedTextureData, base64)
};

// One placed element of a custom map (ground, wall, water, background...).
struct MapElementData {
  // Index into the element-kind table.
  int32_t type = 0;
  // -1: the kind's own sprite; 0 or more: an entry of the map's picture table (or, with
  // inline bytes, nothing).
  int32_t textureId = -1;
  ItemTextureData texture;
  engine::Vec2 position;
  engine::Vec2 spriteSize;
  engine::Vec2 scale{1, 1};
  float angle = 0.0f;
  int32_t layer = 0;
  float transparency = 1.0f;
  bool stretched = true;
  bool isBackground = false;
  bool isAutoGenerateColliders = true;
  std::vector<BoxColliderData> boxColliders;
  std::vector<CircleColliderData> circleColliders;
  std::vector<PolygonColliderData> polygonColliders;
  BRELLOW_RECORD(MapElementData, type, textureId, texture, position, spriteSize, scale, angle, layer, transparency,
                 stretched, isBackground, isAutoGenerateColliders, boxColliders, circleColliders, polygonColliders)
};

// A custom map file's record.
struct MapData {
  std::string name;
  std::string version;
  // Only maps of older versions carry a picture here.
  std::vector<uint8_t> thumbnail;
  std::string thumbnailBase64;
  std::vector<CachedTextureData> textures;
  engine::Vec2 cameraPosition;
  engine::Vec2 cameraBoundsMin;
  engine::Vec2 cameraBoundsMax;
  float startZoom = 0.0f;
  float maxZoom = 0.0f;
  std::vector<MapElementData> elements;
  std::vector<MapPropData> props;
  ContraptionData contraptionData;
  engine::Vec2 contraptionCenter;
  BRELLOW_RECORD(MapData, name, version, thumbnail, thumbnailBase64, textures, cameraPosition, cameraBoundsMin,
                 cameraBoundsMax, startZoom, maxZoom, elements, props, contraptionData, contraptionCenter)
};

}  // namespace game
