#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Result.h"
#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace game {

// Saves the selection as a contraption. So far only the icon encoding that readers of
// saved records share.
class ContraptionManager : public engine::Behaviour {
 public:
  static inline ContraptionManager* Instance = nullptr;

  // The tiled picture and tint of a contraption's drag preview.
  std::shared_ptr<engine::Sprite> previewSprite;
  engine::Color previewColor = engine::Color::white();

  void Awake() override { Instance = this; }
  void OnDestroy() override;

  // The texture as PNG, deflated as one zlib stream (the form of every contraption icon).
  static engine::Result<std::vector<uint8_t>> CompressTexture(const engine::Texture2D& texture);
};

}  // namespace game
