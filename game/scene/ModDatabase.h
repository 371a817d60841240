#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Sprite.h"
#include "game/core/ContraptionData.h"
#include "game/core/ModItemData.h"

namespace game {

// The one cache of installed mods and saved contraptions for the whole run, filled once
// at start-up so that scenes build their cells from memory. Kept across scene loads; a
// later copy removes only its own component. Records go in and out as copies; keys and
// paths compare as exact text.
class ModDatabase : public engine::Behaviour {
 public:
  using SpritePtr = std::shared_ptr<engine::Sprite>;
  using PreloadedFile = std::pair<ModItemData, std::string>;

  // Walks the kept contraptions in order of first storing. A cursor has its own
  // position; names removed after it was made are passed over.
  class ContraptionCursor {
   public:
    explicit ContraptionCursor(const ModDatabase* cache) : cache_(cache) {}
    bool Next(ContraptionData& data, SpritePtr& icon);

   private:
    const ModDatabase* cache_;
    size_t next_ = 0;
  };

  static inline ModDatabase* Instance = nullptr;

  std::unordered_map<std::string, ModItemData> modRegistry;
  std::unordered_map<std::string, std::string> modFileNames;
  std::unordered_map<std::string, SpritePtr> modIconCache;
  std::vector<PreloadedFile> preloadedModFiles;
  engine::Event<> OnModsReady;
  std::unordered_map<std::string, ContraptionData> contraptionDataCache;
  std::unordered_map<std::string, SpritePtr> contraptionIconCache;
  engine::Event<> OnContraptionsReady;

  bool IsModCacheReady() const { return modCacheReady_; }
  bool IsContraptionCacheReady() const { return contraptionCacheReady_; }

  void Awake() override;
  void OnDestroy() override;

  bool RegisterModData(const ModItemData& modData, const std::string& modFileName);
  bool UnregisterModData(const ModItemData& modData);
  bool TryGetModItem(const std::string& uuid, ModItemData& modData) const;
  bool TryGetModFileName(const std::string& uuid, std::string& modFileName) const;
  void CacheSprite(const std::string& uuid, SpritePtr sprite);
  bool TryGetCachedSprite(const std::string& uuid, SpritePtr& sprite) const;
  void RemoveCachedSprite(const std::string& uuid);
  void AddPreloadedFile(const ModItemData& fileData, const std::string& filePath);
  void UpdatePreloadedFile(const ModItemData& newData, const std::string& filePath);
  void RemovePreloadedFile(const std::string& filePath);
  const std::vector<PreloadedFile>& GetPreloadedFiles() const { return preloadedModFiles; }
  // Packs are walked depth first; only single mods are keys.
  void RegisterFileMods(const ModItemData& data, const std::string& fileName);
  void UnregisterFileMods(const ModItemData& data, bool removeIcons);
  void StoreContraption(const ContraptionData& data, SpritePtr icon);
  bool TryGetContraption(const std::string& name, ContraptionData& data, SpritePtr& icon) const;
  void RemoveContraption(const std::string& name);
  ContraptionCursor GetAllContraptions() const { return ContraptionCursor(this); }
  void SetModsReady();
  void SetContraptionsReady();

  static bool IsBlank(const std::string& uuid);

 private:
  PreloadedFile* FindPreloaded(const std::string& filePath);
  static void DestroyIcon(const SpritePtr& sprite);

  bool modCacheReady_ = false;
  bool contraptionCacheReady_ = false;
  // Names in order of first storing. A removed name leaves an empty slot, so cursors part
  // way through keep their place; storing it again appends it.
  std::vector<std::optional<std::string>> contraptionOrder_;
};

}  // namespace game
