#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/editors/DrawCollider.h"
#include "game/editors/EditorPointer.h"

namespace game {

// A handle of the older item-editor box: the move handle drags the box, the others pull
// one side of it along x or y.
class BoxEditor : public engine::Behaviour, public EditorPointerTarget {
 public:
  static constexpr float kSmallestSize = 0.1f;

  engine::Ref<engine::BoxCollider2D> box;
  engine::Ref<DrawCollider> drawCollider;
  float distance = 0.0f;
  bool move = false;
  // The box's other handles, and which of them mirror this one when it is let go.
  std::vector<engine::Ref<engine::GameObject>> points;
  std::vector<bool> movePoints;
  bool yAxis = false;
  float size = 0.0f;
  int multiplier = 1;
  engine::Ref<engine::Transform> tr;
  engine::Vec3 startPos;
  engine::Vec2 standartPos;

  void Awake() override;

  void OnPointerPress(engine::Vec3 pointer) override;
  void OnPointerDrag(engine::Vec3 pointer) override;
  void OnPointerRelease() override;
  int PointerPriority() const override { return 1; }

 private:
  void SetSiblingsActive(bool value);
};

}  // namespace game
