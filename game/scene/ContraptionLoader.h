#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/render/Sprite.h"
#include "game/core/ContraptionData.h"
#include "game/scene/Inventory.h"
#include "game/tools/DragCell.h"

namespace game {

// The inventory's page of saved contraptions: one cell per contraption, filled from the
// contraption cache (ten a frame) or, without a cache, from the saves folder (one file a
// frame). Saves, copies, imports and arrived files add or replace cells later.
class ContraptionLoader : public engine::Behaviour {
 public:
  static inline ContraptionLoader* Instance = nullptr;
  // Later cells go before this many fixed children at the end of the page.
  static constexpr int kTrailingChildren = 3;
  // A copy's cell goes right after the page's fixed first child.
  static constexpr int kCopySibling = 1;

  // The inactive cell template carrying a ContraptionCell; `template` is a keyword.
  engine::Ref<engine::GameObject> template_;
  engine::Ref<engine::Transform> content;
  engine::Ref<Inventory> inventory;
  std::vector<engine::Ref<DragCell>> loadedContraptions;

  void Awake() override { Instance = this; }
  void Start() override;
  void OnDestroy() override;

  engine::Routine CreateContraptionUIFromCache();
  void CreateContraptionUIFromCacheCallback();
  engine::Routine LoadFilesAsync();
  void InitializeContraptionFromCache(const ContraptionData& data, const std::shared_ptr<engine::Sprite>& iconSprite);
  // `isLaterLoading` for a contraption added after the page was filled (it replaces a
  // cell of the same name, ignoring case, at its place), `isCopy` for the copy held in
  // memory. Without a page only the cache learns of it.
  void InitializeContraption(const ContraptionData& data, const std::string& path, bool isLaterLoading, bool isCopy);
  void RemoveIdentical(const std::string& name, bool& isFinded, int& sibling);
  void RemoveContraption(const ContraptionData& data);
  // The import button: picks contraption files and installs them into the saves folder.
  void LoadSaveFiles();
  void ImportFiles(const std::vector<std::string>& paths);

 private:
  DragCell* MakeCell(const ContraptionData& data, const std::string& path);
  void Forget(DragCell* cell);
  std::optional<engine::ListenerId> contraptionsReadyListener_;
};

}  // namespace game
