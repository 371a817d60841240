#pragma once
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/SinglePropertyData.h"

namespace game {

// One editable part of the item in the item editor: its picture, properties and the
// colliders made for it by hand. The deselected colour's alpha tells whether the part is
// switched on (0.45) or off (0.1).
class EditableTarget : public engine::Behaviour {
 public:
  static constexpr float kEnabledAlpha = 0.45f;
  static constexpr float kDisabledAlpha = 0.1f;

  bool isModularTarget = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::BoxCollider2D> clickCollider;
  engine::Color deselectColor{1, 1, 1, kEnabledAlpha};
  engine::Color selectColor = engine::Color::white();
  std::shared_ptr<engine::Texture2D> boneTexture;
  bool changeIconByTexture = false;
  bool isTextureLoaded = false;
  bool isParentTarget = false;
  std::vector<engine::Ref<engine::BoxCollider2D>> boxColliders;
  std::vector<engine::Ref<engine::CircleCollider2D>> circleColliders;
  std::vector<engine::Ref<engine::PolygonCollider2D>> polygonColliders;
  std::vector<engine::Ref<engine::GameObject>> connectedColliderCells;
  bool isAutoGenerateColliders = true;
  bool isMovable = false;
  bool isCloth = false;
  bool isMainModular = false;
  int modularIndex = 0;
  SinglePropertyData properties;
  bool isSelected = false;

  static void Reflect(engine::ComponentType& t);

  void OnEnable() override;
  void Start() override;
  void Update() override;

  void Select();
  void Deselect();
  void UpdateDeselectColor(bool isPartEnabled);
  // Takes mass and gravity from the source's rigid body, health from its living part (-1
  // without one) and the enabled state from whether it is shown; nothing without a body.
  void InitProperties(engine::GameObject* source);
  void InitProperties(const SinglePropertyData& data);
  void CreateClickZone();

  void AddBox(engine::BoxCollider2D* box);
  void AddCircle(engine::CircleCollider2D* circle);
  void AddPolygon(engine::PolygonCollider2D* polygon);
  // Forget the colliders and their cells; the objects stay for their owner to remove.
  void ClearColliders();
  void ResetParameters();
  void SetColliderCellsActive(bool value);
  void SetCollidersPreviewActive(bool value);
  // Whether any hand-made collider is listed.
  bool HasHandMadeColliders() const;

  // The sprite shown, or none.
  std::shared_ptr<engine::Sprite> sprite() const;
  void SetSprite(std::shared_ptr<engine::Sprite> sprite);

 private:
  void ShowColor(engine::Color color);
  bool colorsTaken_ = false;
};

}  // namespace game
