#pragma once
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Result.h"
#include "engine/base/Vec3.h"
#include "engine/render/Sprite.h"
#include "game/core/ContraptionData.h"

namespace game {

// The scene's contraption service as the tools reach it: saving the selection, and the
// look of a contraption's drag preview. The service (ContraptionManager, game/scene) lies
// above the tools: it derives from this class, so the preview settings keep their names
// there, and sets `active` in Awake and clears it in OnDestroy.
class ContraptionStore {
 public:
  static inline ContraptionStore* active = nullptr;

  // The tiled picture and tint of a contraption's drag preview.
  std::shared_ptr<engine::Sprite> previewSprite;
  engine::Color previewColor = engine::Color::white();

  virtual ~ContraptionStore() = default;
  // Saves the selected objects under `name`; a failure is returned.
  virtual engine::Status SaveContraption(const std::string& name, ContraptionData& outData,
                                         engine::Vec3& centrePosition, bool isCopy, bool isAutoSave) = 0;
};

}  // namespace game
