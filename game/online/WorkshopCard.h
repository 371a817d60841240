#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/online/WorkshopItem.h"

namespace game {

// One held work in the workshop browser: cover, title, author line, download count and
// the featured look. The cover is fetched the first time the card is shown and kept in a
// pruned disk cache; decoding covers is shared out at two per frame across all cards.
class WorkshopCard : public engine::Behaviour {
 public:
  static constexpr int MaxDecodesPerFrame = 2;
  static inline int64_t decodeFrame = -1;
  static inline int decodesThisFrame = 0;
  static constexpr int CacheMaxAgeDays = 30;
  static constexpr int64_t CacheMaxBytes = 52428800;
  static inline bool isCacheCleaned = false;

  engine::Ref<engine::Image> coverImage;
  engine::Ref<engine::GameObject> placeholder;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Text> authorText;
  engine::Ref<engine::Text> downloadsText;
  engine::Ref<engine::Button> buttonComponent;
  engine::Ref<engine::GameObject> featuredDefinition;
  engine::Color authorColor{0.4f, 0.75f, 1.0f, 1.0f};
  engine::Color featuredColor{1.0f, 0.8f, 0.2f, 1.0f};
  std::vector<engine::Ref<engine::Image>> imagesToChangeColor;
  WorkshopItem itemData;
  // Deployment configuration, filled in the template.
  std::string apiKey;
  std::string coversEndPoint;
  bool isCoverLoaded = false;
  std::string type;

  // The folder of cached covers in the temporary cache.
  static std::string cacheDir();

  void Setup(const WorkshopItem& item);
  void OnEnable() override;
  void OnDisable() override;

  // The cover once shown, else null.
  std::shared_ptr<engine::Sprite> coverSprite() const;

  static bool TryReserveDecodeSlot();
  bool TryApplyCover(std::span<const uint8_t> data);
  // The cache file of a cover path, named by its last path element; none when that
  // element cannot be a plain file name. Prunes the cache on the first lookup of a run.
  static std::optional<std::string> GetCacheFilePath(const std::string& coverPath);
  static void CleanupCache();
  static void SaveCoverToCache(const std::string& file, std::span<const uint8_t> data);
  // The cover request's address.
  std::string CoverUrl(const std::string& coverPath) const;

 private:
  engine::Routine LoadImage(std::string coverPath);
  bool loading_ = false;
};

}  // namespace game
