/*
 * Writes and reads custom map files and converts the pictures inside them. While a map is being
 * collected, StorePicture gives each element either inline PNG bytes or an index into a shared
 * list of ids, and Build then encodes that list in the same order. ReadElementPicture resolves the
 * same two forms on loading. Most failures travel back as results, whereas the menu thumbnail
 * falls back to null.
 */
#include "game/editors/MapSaving.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/io/Record.h"
#include "game/core/FileLimits.h"
#include "game/core/Utility.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/TextureCacheManager.h"

namespace game {

namespace {
constexpr int kJpgQuality = 80;
using TextureResult = engine::Result<std::shared_ptr<engine::Texture2D>>;
}  // namespace

std::string MapSaving::path() { return engine::Paths::persistentDataPath() + "/Maps/"; }

engine::Result<std::string> MapSaving::FilePath(const std::string& name) {
  return engine::Paths::ResolveInside(path(), engine::Paths::SanitizeFileName(name) + ending);
}

// Takes its own copy, so filling in the name leaves the caller's record alone. The folder must
// exist before the write, and the first failing step ends the save.
engine::Result<std::string> MapSaving::SaveMapData(MapData data) {
  if (data.name.empty()) data.name = "Untitled";
  if (auto made = engine::Files::CreateDirectory(path()); !made) return engine::Result<std::string>::Fail(made.error());
  auto file = FilePath(data.name);
  if (!file) return file;
  if (auto written = engine::Files::WriteAtomic(*file, engine::Records::ToJson(data)); !written)
    return engine::Result<std::string>::Fail(written.error());
  return file;
}

engine::Result<MapData> MapSaving::ReadMap(std::string_view text) { return engine::Records::FromJson<MapData>(text); }

// With the default rounding mode 64.5 gives 64 and 65.5 gives 66.
int MapSaving::RoundPixelsPerUnit(float pixelsPerUnit) { return static_cast<int>(std::nearbyint(pixelsPerUnit)); }

// Keeps two decimals: 0.126 becomes 12.6, then 13, then 0.13.
float MapSaving::RoundAlpha(float alpha) {
  return static_cast<float>(std::nearbyint(static_cast<double>(alpha) * 100.0) / 100.0);
}

engine::Result<std::shared_ptr<engine::Texture2D>> MapSaving::ReadElementPicture(const MapData& map,
                                                                                 const MapElementData& element) {
  // Bytes are checked first because StorePicture gives inline pictures id 0, which would otherwise
  // select the table's first entry.
  if (!element.texture.bytes.empty()) return Utility::CreateTextureFromBytes(element.texture.bytes, 1024);
  if (map.textures.empty() || element.textureId < 0) return std::shared_ptr<engine::Texture2D>();
  if (element.textureId >= static_cast<int>(map.textures.size()))
    return TextureResult::Fail("Picture " + std::to_string(element.textureId) + " is beyond the map's table of " +
                               std::to_string(map.textures.size()));
  return Utility::TextureFromBase64(map.textures[element.textureId].base64);
}

std::vector<uint8_t> MapSaving::ThumbnailBytes(const MapData& map) {
  // An empty string counts as blank too, since all_of is true on an empty range. Text that fails
  // to decode yields no bytes, not the legacy ones.
  bool blank = std::all_of(map.thumbnailBase64.begin(), map.thumbnailBase64.end(),
                           [](unsigned char c) { return std::isspace(c); });
  if (blank) return map.thumbnail;
  auto bytes = engine::Base64::Decode(map.thumbnailBase64);
  return bytes ? *bytes : std::vector<uint8_t>();
}

std::shared_ptr<engine::Texture2D> MapSaving::ReadMenuThumbnail(const MapData& map) {
  std::vector<uint8_t> bytes = ThumbnailBytes(map);
  if (bytes.empty()) return nullptr;
  auto texture = Utility::CreateTextureFromBytes(bytes, ItemSaving::textureSize, FileLimits::kMapThumbnail);
  if (!texture) engine::Log::Warning("The thumbnail of the map " + map.name + " was not shown: " + texture.error());
  return texture ? *texture : nullptr;
}

engine::Status MapTextureTable::StorePicture(MapElementData& element, const engine::Texture2D* picture,
                                             const TextureCacheManager* cache) {
  // Leftover inline bytes would win over the table index on reading.
  element.texture.bytes.clear();
  if (!picture) {
    element.textureId = -1;
    return {};
  }
  std::string id = cache ? cache->GetId(picture) : std::string();
  if (id.empty()) {
    auto png = picture->EncodeToPNG();
    if (!png) return engine::Status::Fail(png.error());
    element.texture.bytes = std::move(*png);
    element.textureId = 0;
    return {};
  }
  auto found = std::find(ids.begin(), ids.end(), id);
  // For a new id, found is the end, so the index equals the current size: with two ids stored it
  // is 2, the slot push_back fills next. Compute it before push_back, which may invalidate the
  // iterator.
  element.textureId = static_cast<int32_t>(found - ids.begin());
  if (found == ids.end()) ids.push_back(id);
  return {};
}

engine::Result<std::vector<CachedTextureData>> MapTextureTable::Build(const TextureCacheManager& cache) const {
  std::vector<CachedTextureData> table;
  for (const std::string& id : ids) {
    auto texture = cache.GetById(id);
    // One missing picture fails the whole table, as skipping it would shift the indices elements
    // already hold.
    if (!texture) return engine::Result<std::vector<CachedTextureData>>::Fail("No cached picture " + id);
    auto base64 = Utility::TextureToBase64(*texture, kJpgQuality);
    if (!base64) return engine::Result<std::vector<CachedTextureData>>::Fail(base64.error());
    table.push_back({*base64});
  }
  return table;
}

}  // namespace game
