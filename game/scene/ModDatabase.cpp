/*
 * Keeps mods and contraptions in memory for the scenes to read. Mod files enter through
 * AddPreloadedFile, which lists the file by path and registers each single mod in it by uuid;
 * updating or removing a file undoes those registrations through the same recursive walk. Icons
 * have their own maps and are destroyed explicitly when removed, because dropping the pointer
 * alone would not tell other holders. Two ready flags, each paired with an event, announce that
 * the caches are filled.
 */
#include "game/scene/ModDatabase.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Texture2D.h"

namespace game {

bool ModDatabase::IsBlank(const std::string& uuid) { return ModItemData::IsBlank(uuid); }

void ModDatabase::Awake() {
  // Instance is left untouched here, so the OnDestroy of the extra component does not clear the
  // first one's registration.
  if (Instance && Instance != this) {
    Destroy(this);
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void ModDatabase::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// ---- mods ----

bool ModDatabase::RegisterModData(const ModItemData& modData, const std::string& modFileName) {
  if (IsBlank(modData.uuid)) return false;
  // This has to be asked before the assignments below, since operator[] inserts the key.
  bool isNew = !modRegistry.contains(modData.uuid);
  modRegistry[modData.uuid] = modData;
  modFileNames[modData.uuid] = modFileName;
  return isNew;
}

bool ModDatabase::UnregisterModData(const ModItemData& modData) {
  if (IsBlank(modData.uuid)) return false;
  modFileNames.erase(modData.uuid);
  return modRegistry.erase(modData.uuid) > 0;
}

bool ModDatabase::TryGetModItem(const std::string& uuid, ModItemData& modData) const {
  auto it = modRegistry.find(uuid);
  if (it == modRegistry.end()) return false;
  modData = it->second;
  return true;
}

bool ModDatabase::TryGetModFileName(const std::string& uuid, std::string& modFileName) const {
  auto it = modFileNames.find(uuid);
  if (it == modFileNames.end()) return false;
  modFileName = it->second;
  return true;
}

void ModDatabase::CacheSprite(const std::string& uuid, SpritePtr sprite) {
  if (IsBlank(uuid)) return;
  modIconCache[uuid] = std::move(sprite);
}

bool ModDatabase::TryGetCachedSprite(const std::string& uuid, SpritePtr& sprite) const {
  auto it = modIconCache.find(uuid);
  if (it == modIconCache.end()) return false;
  sprite = it->second;
  return true;
}

void ModDatabase::RemoveCachedSprite(const std::string& uuid) {
  if (uuid.empty()) return;
  auto it = modIconCache.find(uuid);
  if (it == modIconCache.end()) return;
  DestroyIcon(it->second);
  modIconCache.erase(it);
}

// An icon destroyed elsewhere already is only dropped.
void ModDatabase::DestroyIcon(const SpritePtr& sprite) {
  if (!sprite || !sprite->IsAlive()) return;
  // The texture is reached through the sprite, so it is destroyed first.
  if (const auto& texture = sprite->texture(); texture && texture->IsAlive()) engine::Object::DestroyImmediate(texture.get());
  engine::Object::DestroyImmediate(sprite.get());
}

void ModDatabase::RegisterFileMods(const ModItemData& data, const std::string& fileName) {
  if (!data.IsPack()) {
    RegisterModData(data, fileName);
    return;
  }
  // Every member is registered under the name of the pack's file, so looking up a member's uuid
  // leads to the file that holds it.
  for (const ModItemData& member : data.combinedMods) RegisterFileMods(member, fileName);
}

void ModDatabase::UnregisterFileMods(const ModItemData& data, bool removeIcons) {
  if (data.IsPack()) {
    for (const ModItemData& member : data.combinedMods) UnregisterFileMods(member, removeIcons);
    return;
  }
  UnregisterModData(data);
  if (removeIcons) RemoveCachedSprite(data.uuid);
}

// ---- mod files ----

namespace {
// Only the last extension goes: "mods/car.v2.json" gives "car.v2".
std::string BaseName(const std::string& filePath) { return std::filesystem::path(filePath).stem().string(); }
}  // namespace

// The pointer leads into the vector, so it must not be kept across an insertion or removal.
ModDatabase::PreloadedFile* ModDatabase::FindPreloaded(const std::string& filePath) {
  for (PreloadedFile& entry : preloadedModFiles)
    if (entry.second == filePath) return &entry;
  return nullptr;
}

void ModDatabase::AddPreloadedFile(const ModItemData& fileData, const std::string& filePath) {
  if (FindPreloaded(filePath)) {
    UpdatePreloadedFile(fileData, filePath);
    return;
  }
  preloadedModFiles.emplace_back(fileData, filePath);
  RegisterFileMods(fileData, BaseName(filePath));
}

void ModDatabase::UpdatePreloadedFile(const ModItemData& newData, const std::string& filePath) {
  PreloadedFile* entry = FindPreloaded(filePath);
  if (!entry) return;
  // The old records go first, so a member missing from the new data does not linger. When a pack
  // of A and B becomes B and C, A and B are unregistered, then B and C registered. Icons stay
  // cached.
  UnregisterFileMods(entry->first, false);
  entry->first = newData;
  RegisterFileMods(newData, BaseName(filePath));
}

void ModDatabase::RemovePreloadedFile(const std::string& filePath) {
  auto it = std::find_if(preloadedModFiles.begin(), preloadedModFiles.end(),
                         [&](const PreloadedFile& entry) { return entry.second == filePath; });
  if (it == preloadedModFiles.end()) return;
  UnregisterFileMods(it->first, true);
  preloadedModFiles.erase(it);
}

// ---- contraptions ----

void ModDatabase::StoreContraption(const ContraptionData& data, SpritePtr icon) {
  // The order list is extended before the data is stored, while the name still counts as new.
  // Storing a known name again keeps its place.
  if (!contraptionDataCache.contains(data.name)) contraptionOrder_.push_back(data.name);
  contraptionDataCache[data.name] = data;
  contraptionIconCache[data.name] = std::move(icon);
}

bool ModDatabase::TryGetContraption(const std::string& name, ContraptionData& data, SpritePtr& icon) const {
  auto it = contraptionDataCache.find(name);
  auto iconIt = contraptionIconCache.find(name);
  // The icon is written even when the call returns false, and is null if none is kept.
  icon = iconIt == contraptionIconCache.end() ? nullptr : iconIt->second;
  if (it == contraptionDataCache.end()) return false;
  data = it->second;
  return true;
}

void ModDatabase::RemoveContraption(const std::string& name) {
  if (auto it = contraptionIconCache.find(name); it != contraptionIconCache.end()) {
    DestroyIcon(it->second);
    contraptionIconCache.erase(it);
  }
  if (contraptionDataCache.erase(name) == 0) return;
  // With A, B, C and a cursor at position 2, erasing A would move C to 1 and the cursor would miss
  // it. An emptied slot leaves C at 2.
  for (auto& slot : contraptionOrder_)
    if (slot == name) slot.reset();
}

bool ModDatabase::ContraptionCursor::Next(ContraptionData& data, SpritePtr& icon) {
  const auto& order = cache_->contraptionOrder_;
  // The size is read afresh each round, so contraptions stored during a walk are still reached.
  while (next_ < order.size()) {
    const auto& name = order[next_++];
    if (name && cache_->TryGetContraption(*name, data, icon)) return true;
  }
  return false;
}

// ---- readiness ----

void ModDatabase::SetModsReady() {
  // The flag is raised before the event, so a listener that asks IsModCacheReady gets true.
  modCacheReady_ = true;
  OnModsReady.Invoke();
}

void ModDatabase::SetContraptionsReady() {
  contraptionCacheReady_ = true;
  OnContraptionsReady.Invoke();
}

}  // namespace game
