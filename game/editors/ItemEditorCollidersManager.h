#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Toggle.h"
#include "game/editors/MeleeEditor.h"

namespace game {

class EditableTarget;
class MapElement;

// The list of hand-made colliders of an editor's current target: boxes, circles and
// polygons made from templates at the target, listed as cells with a delete button,
// and the switch between them and the automatic collider. In the map editor the target
// is the selected element, in the item editor its current part.
class ItemEditorCollidersManager : public engine::Behaviour {
 public:
  engine::Ref<engine::Toggle> autoGenerationToggle;
  engine::Ref<engine::GameObject> colliderCellTemplate;
  engine::Ref<engine::GameObject> collidersList;
  engine::Ref<engine::Transform> collidersContent;
  engine::Ref<engine::GameObject> boxColliderTemplate;
  engine::Ref<engine::GameObject> circleColliderTemplate;
  engine::Ref<engine::GameObject> polygonColliderTemplate;
  // The item editor's older templates, which records from before per-part colliders
  // reopen in: a box outline with one-axis handles and a fixed four-point polygon.
  engine::Ref<engine::GameObject> legacyBoxColliderTemplate;
  engine::Ref<engine::GameObject> legacyPolygonColliderTemplate;
  std::vector<engine::Ref<engine::BoxCollider2D>> boxColliders;
  std::vector<engine::Ref<engine::CircleCollider2D>> circleColliders;
  std::vector<engine::Ref<engine::PolygonCollider2D>> polygonColliders;
  std::vector<engine::Ref<engine::GameObject>> spawnedCells;
  // The item editor's blade settings, which blades are handed to.
  engine::Ref<MeleeEditor> meleeEditor;
  bool isMapEditor = true;

  static void Reflect(engine::ComponentType& t);

  engine::Vec2 GetSpawnPosition() const;
  void AddBoxButton() { AddBox(false); }
  void AddCircleButton() { AddCircle(false); }
  void AddPolygonButton() { AddPolygon(); }
  void AddBoxBlade() { AddBox(true); }
  void AddCircleBlade() { AddCircle(true); }
  engine::BoxCollider2D* AddBoxBladeAPI() { return AddBox(true); }
  engine::CircleCollider2D* AddCircleBladeAPI() { return AddCircle(true); }
  // Each returns the new collider, or none when the template has no such collider.
  engine::BoxCollider2D* AddBox(bool isBlade);
  engine::CircleCollider2D* AddCircle(bool isBlade);
  engine::PolygonCollider2D* AddPolygon();
  // The same from the older templates; none when the scene has no such template.
  engine::BoxCollider2D* AddLegacyBox();
  engine::PolygonCollider2D* AddLegacyPolygon();
  engine::GameObject* CreateCell(const std::string& colliderName, engine::GameObject* colliderObj,
                                 std::function<void()> listAction);
  void DeleteCell(engine::GameObject* cell, engine::GameObject* colliderObj, const std::function<void()>& listAction);
  void ChangeGenerationToggle(bool value);
  void SetListActive(bool value);
  void SetCollidersPreviewActive(bool value);
  void RemoveAll();
  void RemoveFromBoxList(engine::BoxCollider2D* collider);
  void RemoveFromCircleList(engine::CircleCollider2D* collider);
  void RemoveFromPolygonList(engine::PolygonCollider2D* collider);

 private:
  MapElement* MapTarget() const;
  EditableTarget* PartTarget() const;
  // Runs `f` on the current target, whichever editor's it is.
  template <typename F>
  void WithTarget(F&& f) const;
  engine::GameObject* MakeAtTarget(const engine::GameObject* colliderTemplate) const;
  engine::BoxCollider2D* AddBoxFrom(const engine::GameObject* colliderTemplate, bool isBlade);
  engine::PolygonCollider2D* AddPolygonFrom(const engine::GameObject* colliderTemplate);
  void HandBlade(engine::Collider2D* collider, bool isBox);
};

}  // namespace game
