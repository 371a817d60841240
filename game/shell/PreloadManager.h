#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ContraptionData.h"
#include "game/core/ModItemData.h"

namespace game {

// Reads every mod file and then every contraption file into the cache once per run, one
// file per frame, and marks each half of the cache ready. A file that fails is skipped
// with a warning. A loading canvas shows the count, the file's name and its icon, then a
// summary, and fades out.
class PreloadManager : public engine::Behaviour {
 public:
  using SpritePtr = std::shared_ptr<engine::Sprite>;

  static constexpr float kSummarySeconds = 0.8f;

  engine::Ref<engine::GameObject> loadingCanvas;
  engine::Ref<engine::CanvasGroup> loadingCanvasGroup;
  engine::Ref<engine::Text> loadingText;
  engine::Ref<engine::Text> itemNameText;
  engine::Ref<engine::Image> loadingImage;
  // How long the summary stays when something failed.
  float errorDisplayTime = 3.0f;
  float fadeOutDuration = 0.6f;

  static inline PreloadManager* Instance = nullptr;
  static inline const engine::Color ColorNormal{1, 1, 1, 1};

  // Names of the files that failed in this run (the record's name when it parsed).
  std::vector<std::string> failedNames;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Each returns the icon to show, or none; `hadError` tells a failed file from one with
  // no picture.
  SpritePtr PreloadModFile(const std::string& file, std::string& resolvedName, bool& hadError);
  SpritePtr PreloadContraptionFile(const std::string& file, std::string& resolvedName, bool& hadError);
  static SpritePtr CreateModSprite(const ModItemData& data);
  static SpritePtr CreateContraptionSprite(const ContraptionData& data);
  // A null icon leaves the picture shown before.
  void UpdateUI(const std::string& text, const std::string& itemName, const SpritePtr& icon,
                engine::Color textColor);
  void FadeOutCanvas();

 private:
  engine::Routine Preload();
  static std::vector<std::string> ListFiles(const std::string& folder, const std::string& ending);
  void RecordFailure(const std::string& file, std::string& resolvedName, bool hadError);
  void ShowSummary(size_t mods, size_t contraptions, const SpritePtr& defaultSprite);
};

}  // namespace game
