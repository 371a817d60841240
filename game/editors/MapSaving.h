#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "engine/render/Texture2D.h"
#include "game/editors/MapData.h"
#include "game/scene/CustomMapScene.h"

namespace game {

class TextureCacheManager;

// The custom map file's writer and reader and the naming of the maps folder.
class MapSaving {
 public:
  static constexpr const char* ending = ".bmap";
  // The scene custom maps are played in.
  static constexpr const char* customMapName = CustomMapScene::sceneName;
  // The persistent data folder + "/Maps/".
  static std::string path();

  // The file of a map of that name, cleaned into a plain file name inside the maps
  // folder; an empty name becomes "Untitled".
  static engine::Result<std::string> FilePath(const std::string& name);
  // Writes the record under its name (an empty name is saved as "Untitled"), replacing the
  // file there only once the new one is whole. Returns the path.
  static engine::Result<std::string> SaveMapData(MapData data);
  // Collects the map editor's map, writes it and tells the player; a failed write only
  // goes to the log.
  static void SaveMap();
  static engine::Result<MapData> ReadMap(std::string_view text);

  // Rounding of the values the writer stores: nearest, ties to even.
  static int RoundPixelsPerUnit(float pixelsPerUnit);
  static float RoundAlpha(float alpha);

  // The stored picture of an element by the reader rules: inline bytes first, then the
  // map's table entry, else null (the kind's own sprite). An index outside a non-empty
  // table or a picture that does not decode is an error.
  static engine::Result<std::shared_ptr<engine::Texture2D>> ReadElementPicture(const MapData& map,
                                                                              const MapElementData& element);
  // The thumbnail the menu shows: the Base64 one when set, else the legacy bytes. Null
  // when there is none.
  static std::shared_ptr<engine::Texture2D> ReadMenuThumbnail(const MapData& map);
  // The thumbnail's encoded bytes as the menu would show them.
  static std::vector<uint8_t> ThumbnailBytes(const MapData& map);
};

// The shared picture table, built while the editor writes its elements: each distinct
// picture once, in the order elements first use it.
class MapTextureTable {
 public:
  // How one element's picture is stored. `picture` null: never changed (id -1, no bytes).
  // Known to the cache: its table index. Else kept inline as PNG with id 0.
  engine::Status StorePicture(MapElementData& element, const engine::Texture2D* picture,
                              const TextureCacheManager* cache);
  // The table entries for the ids recorded so far.
  engine::Result<std::vector<CachedTextureData>> Build(const TextureCacheManager& cache) const;

  std::vector<std::string> ids;
};

}  // namespace game
