#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/editors/EditorPointer.h"
#include "game/editors/MapElementCell.h"
#include "game/editors/MapElementsDataBase.h"
#include "game/editors/MapProp.h"

namespace game {

enum class ElementType { Element = 0, Prop = 1 };

// Switches one of the editor's option objects while its element is selected.
struct SpecificOptionSetting {
  int index_ = 0;
  bool turnValue = false;
};

// One editable thing of the map editor: an element (a sprite with corner handles, a click
// zone, an outline and its own hand-made colliders) or a prop moved with the gizmo.
class MapElement : public engine::Behaviour, public EditorPointerTarget {
 public:
  static constexpr int kHandles = 4;
  // Handles sit in front of their element so a press finds them first.
  static constexpr float kHandleDepth = -2.0f;
  static constexpr float kSmallestSize = 0.1f;

  int mapElementID = 0;
  ElementType elementType = ElementType::Element;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::BoxCollider2D> clickCollider;
  // 0 lower-left, 1 upper-left, 2 upper-right, 3 lower-right.
  std::array<engine::Ref<engine::Transform>, kHandles> resizeHandles;
  engine::Ref<MapProp> prop;
  engine::Ref<MapElementCell> pinnedCell;
  engine::Vec3 startMovingOffset;
  engine::Vec3 lastMousePosition;
  int currentHandleIndex = -1;
  float originalWidth = 0.0f;
  float originalHeight = 0.0f;
  engine::Vec2 savedTiledScale{1, 1};
  engine::Vec2 savedStretchedScale{1, 1};
  bool isDragging = false;
  bool supportCustomColliders = true;
  std::vector<SpecificOptionSetting> specificOptions;
  std::vector<engine::Ref<engine::BoxCollider2D>> boxColliders;
  std::vector<engine::Ref<engine::CircleCollider2D>> circleColliders;
  std::vector<engine::Ref<engine::PolygonCollider2D>> polygonColliders;
  std::vector<engine::Ref<engine::GameObject>> connectedColliderCells;
  bool isTextureChanged = false;
  bool isAutoGenerateColliders = true;
  bool isBackground = false;
  std::string cachedTextureId;

  void Awake() override { Load(); }
  void Start() override;
  void LateUpdate() override { AdjustHandleSizes(); }
  void OnDestroy() override;

  void Load();
  // Generated kinds take the kind's own sprite; others keep their template's.
  void Setup(const MapElements& data, int id);
  void SelectThisElement();
  void OnElementSelected();
  void DeselectThisElement();
  void SetHandlesActive(bool value);
  // None unparents them.
  void SetHandlesParent(engine::Transform* parent);
  void SetHandlesAtSelectedState();
  void UpdateHandlesPosition();
  void AdjustHandleSizes();
  void UpdateClickZone();
  void UpdateOperators();
  // 1 stretched (simple), 0 tiled.
  void SetDrawMode(int value);
  void StartResizing(int handleIndex, engine::Vec3 mousePosition);
  void Resize(engine::Vec3 mousePosition);
  void StopResizing();
  void AddBox(engine::BoxCollider2D* boxCollider);
  void AddCircle(engine::CircleCollider2D* circleCollider);
  void AddPolygon(engine::PolygonCollider2D* polygonCollider);
  // Gives this copy its own colliders in place of the source's it was copied with.
  void CopyColliders(MapElement* copyRef);
  static engine::Vec3 GetColliderOffset(const engine::Transform* element, const engine::Transform* collider);
  void SetColliderCellsActive(bool value);
  void SetCollidersPreviewActive(bool value);

  bool IsStretched() const;
  // The drawn size without scale: the renderer's size when tiled, the sprite's when simple.
  engine::Vec2 DrawnSize() const;

  void OnPointerPress(engine::Vec3 pointer) override;
  void OnPointerDrag(engine::Vec3 pointer) override;
  void OnPointerRelease() override;

 private:
  void UpdateOutline(const std::array<engine::Vec3, kHandles>& corners);
  std::array<engine::Vec3, kHandles> WorldCorners() const;
  template <typename T>
  void CopyColliderList(std::vector<engine::Ref<T>>& list, MapElement* source, const char* cellName);
};

}  // namespace game
