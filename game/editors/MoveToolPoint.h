#pragma once
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/editors/EditorPointer.h"
#include "game/editors/MoveToolManager.h"

namespace game {

// One handle of the move gizmo. While it is held the camera, the move tool and the
// selection rectangle leave the pointer alone.
class MoveToolPoint : public engine::Behaviour, public EditorPointerTarget {
 public:
  static constexpr int kX = 0;
  static constexpr int kY = 1;
  static constexpr int kBoth = 2;
  // Where a released target rests, in front of the scene.
  static constexpr float kRestingDepth = -3.0f;

  int axis = kBoth;
  engine::Ref<MoveToolManager> mainManager;
  engine::Vec3 offset;

  void OnPointerPress(engine::Vec3 pointer) override;
  int PointerPriority() const override { return 2; }
  void OnPointerDrag(engine::Vec3 pointer) override;
  void OnPointerRelease() override;

 private:
  engine::Transform* Target() const;
};

}  // namespace game
