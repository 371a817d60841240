/*
 * Finds equal textures by encoding each one to PNG and hashing the bytes: GetOrAdd is the way in,
 * and the two maps it fills answer lookups from id to texture and back.
 */
#include "game/editors/TextureCacheManager.h"

#include "engine/base/Log.h"
#include "engine/io/Md5.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace game {

namespace {
// Runs during static initialisation; the comma expression subscribes the handler and yields true.
// The static Instance would otherwise outlive a runtime reset.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { TextureCacheManager::Instance = nullptr; }, true);
}  // namespace

void TextureCacheManager::Awake() {
  if (Instance && Instance != this) {
    Destroy(gameObject());
    return;
  }
  Instance = this;
}

void TextureCacheManager::OnDestroy() {
  // A duplicate removed by Awake must not clear the first cache's pointer.
  if (Instance == this) Instance = nullptr;
}

std::string TextureCacheManager::GetHash(std::span<const uint8_t> bytes) { return engine::Md5::Hex(bytes); }

TextureCacheManager::TexturePtr TextureCacheManager::GetOrAdd(const TexturePtr& texture) {
  if (!texture) {
    engine::Log::Warning("Tried to cache a null texture.");
    return nullptr;
  }
  auto png = texture->EncodeToPNG();
  if (!png) {
    engine::Log::Warning("[TextureCache] Cannot encode texture: " + png.error());
    return nullptr;
  }
  std::string id = GetHash(*png);
  if (auto found = cache.find(id); found != cache.end()) {
    engine::Log::Info("[TextureCache] Reused texture: " + id);
    return found->second;
  }
  cache[id] = texture;
  // The raw pointer key stays valid because cache holds the same texture under this id, and Clear
  // empties both maps together.
  reverseLookup[texture.get()] = id;
  engine::Log::Info("[TextureCache] Added new texture: " + id);
  return texture;
}

TextureCacheManager::TexturePtr TextureCacheManager::GetById(const std::string& id) const {
  auto found = cache.find(id);
  return found == cache.end() ? nullptr : found->second;
}

std::string TextureCacheManager::GetId(const engine::Texture2D* texture) const {
  auto found = reverseLookup.find(texture);
  return found == reverseLookup.end() ? std::string() : found->second;
}

void TextureCacheManager::Clear() {
  cache.clear();
  reverseLookup.clear();
  engine::Log::Info("[TextureCache] Cache cleared.");
}

}  // namespace game
