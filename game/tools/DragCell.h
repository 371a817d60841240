#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/EventHandlers.h"
#include "game/core/ContraptionData.h"
#include "game/core/ItemData.h"
#include "game/core/ModItemData.h"

namespace game {

// What an inventory cell spawns, and the drag that spawns it: the begin hands the
// content to the spawn manager and shows a half-transparent preview at the pointer, the
// end spawns at the pointer. One cell drags at a time and the camera holds still.
class DragCell : public engine::Behaviour,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  static constexpr int kPreviewOrder = 150;
  static constexpr float kPreviewAlpha = 0.8f;

  ItemData::Ptr itemData;
  engine::Ref<engine::Transform> image;
  engine::Ref<engine::Transform> spawnedPreview;
  bool isContraption = false;
  bool isMod = false;
  ContraptionData contraptionData;
  ModItemData modItemData;
  std::string modFileName;
  std::shared_ptr<engine::Sprite> createdModSprite;
  std::vector<uint8_t> modSpriteBytes;
  int32_t modSpritePPU = 100;
  engine::Ref<engine::GameObject> modTemplate;

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

  void MakePreview();

 private:
  bool IsDragged() const;
  void PreviewFromTemplate(engine::GameObject* prefab, bool flipped);
  void PreviewParts(engine::Transform* root);
  std::shared_ptr<engine::Sprite> PreviewSprite();
  engine::Vec3 ItemScale() const;
  void MovePreviewToPointer();

  std::shared_ptr<engine::Texture2D> _lazyPreviewTexture;
};

}  // namespace game
