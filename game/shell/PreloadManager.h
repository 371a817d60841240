#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/render/Sprite.h"
#include "game/editors/ModItemData.h"
#include "game/scene/ContraptionData.h"

namespace game {

// Reads every mod file and then every contraption file into the cache once per run, one
// file per frame, and marks each half of the cache ready. A file that fails is skipped
// with a warning. So far without its loading canvas.
class PreloadManager : public engine::Behaviour {
 public:
  using SpritePtr = std::shared_ptr<engine::Sprite>;

  static inline PreloadManager* Instance = nullptr;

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

 private:
  engine::Routine Preload();
  static std::vector<std::string> ListFiles(const std::string& folder, const std::string& ending);
  void RecordFailure(const std::string& file, std::string& resolvedName, bool hadError);
};

}  // namespace game
