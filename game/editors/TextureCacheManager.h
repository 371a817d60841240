#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/object/Behaviour.h"
#include "engine/render/Texture2D.h"

namespace game {

// The map editor's picture de-duplication cache: equal pictures (equal PNG encodings)
// share one texture and one id, the lower-case hex MD5 of that encoding. It only grows
// while the editor scene lives, so every id an element holds can be looked up.
class TextureCacheManager : public engine::Behaviour {
 public:
  using TexturePtr = std::shared_ptr<engine::Texture2D>;

  static inline TextureCacheManager* Instance = nullptr;

  std::unordered_map<std::string, TexturePtr> cache;
  // Only the texture entered first under an id has an entry here.
  std::unordered_map<const engine::Texture2D*, std::string> reverseLookup;

  // A second cache while one exists removes its own object.
  void Awake() override;
  void OnDestroy() override;

  // The cached texture equal to `texture`, or `texture` itself once entered; callers use
  // the returned one from then on. Null for null, and for a texture that cannot be
  // encoded.
  TexturePtr GetOrAdd(const TexturePtr& texture);
  void Add(const TexturePtr& texture) { GetOrAdd(texture); }
  TexturePtr GetById(const std::string& id) const;
  // Empty when the texture was never entered.
  std::string GetId(const engine::Texture2D* texture) const;
  int Count() const { return static_cast<int>(cache.size()); }
  void Clear();

  static std::string GetHash(std::span<const uint8_t> bytes);
};

}  // namespace game
