#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/render/Camera.h"
#include "game/core/PlayerDrag.h"
#include "game/tools/Resizer.h"

namespace game {

class PhysicalBehaviour;

// The move tool: a press on a body picks it up and it follows the pointer until the
// release. While time runs a target joint at the grabbed point pulls it, so it swings,
// collides and can be thrown; while time is stopped it (or the selection it belongs to)
// is carried without physics under a temporary "Pause Dragger" object. A second finger
// rotates what is held.
class DragTool : public engine::Behaviour, public PlayerDrag {
 public:
  // After the pointer ray and the camera, whose hit and pinch flag it reads.
  static constexpr int kExecutionOrder = -300;
  // Strong and stiff enough that a held body tracks the finger yet still swings.
  static constexpr float kJointMaxForce = 950000.0f;
  static constexpr float kJointFrequency = 9.0f;
  // Real seconds after a drag before the camera may pan again, so the finger that held
  // the body can go on to pan without the view jumping.
  static constexpr float kCameraCorrectionDelay = 0.05f;
  static constexpr float kMovedSqrDistance = 1e-10f;

  float rotateTime = 0.25f;
  std::vector<engine::Ref<engine::GameObject>> interactButtons;
  // Parallel to interactButtons; shown only for items that can repeat.
  std::vector<engine::Ref<engine::GameObject>> weaponToggleButtons;
  bool grid = false;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Transform> dragger;
  engine::Ref<engine::Transform> singleDragger;
  engine::Ref<PhysicalBehaviour> draggedPhysicalBehaviour;
  static inline DragTool* Instance = nullptr;
  engine::Ref<engine::TargetJoint2D> joint;
  engine::Ref<engine::Rigidbody2D> rb;
  bool isRotate = false;
  bool canDrag = true;
  engine::Coroutine rotationRoutine;
  engine::Vec2 worldPosition;
  engine::Vec2 screenPosition;
  engine::Vec3 startPosition;
  bool isMoved = false;
  engine::Ref<Resizer> resizer;
  float startObjectRotation = 0.0f;
  float startTouchAngle = 0.0f;
  float startSingleDraggerRotation = 0.0f;
  // What the pause dragger carries, each with the parent it had before it was taken.
  struct CarriedTransform {
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Transform> parent;
  };
  std::vector<CarriedTransform> carried;

  static void Reflect(engine::ComponentType& t);

  void StartDrag();
  void StartPauseDrag();
  void EndDrag() override;
  void EndPauseDrag(bool isDraggedDestroyed) override;
  void ForceStopDrag() override;
  void MoveDragger(bool touch);
  void SingleDragger(bool touch);
  void AdditiveButtons(bool value);
  void ActivateDragged();
  void ToggleDraggedInteractable();
  // The parent `transform` has outside a drag: while the pause dragger carries it, the one
  // it had before, so that a save taken mid-drag records where it really belongs.
  static engine::Transform* ParentOutsideDrag(const engine::Transform* transform);

  void Awake() override {
    Instance = this;
    active = this;
  }
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static bool TimeRuns();
  engine::Camera* Camera() const;
  engine::Vec2 ScreenToWorld(engine::Vec2 screen) const;
  engine::Vec2 FirstFingerWorld() const;
  engine::Vec2 Snapped(engine::Vec2 point) const;
  PhysicalBehaviour* HeldBody() const;
  bool SelectionHolds(const PhysicalBehaviour* body) const;
  void RefreshPointer();
  void Press();
  void Release();
  void Rotate();
  void BeginRotation();
  float TargetAngle(float dx, float dy, float side) const;
  void EndRotation();
  void StopRotationRoutine();
  void SetCablesAutoConfigure(bool value);
  void CarryUnderPauseDragger();
  void Carry(engine::Transform* transform);
  void HandBackCarried(bool isDraggedDestroyed);
  engine::Transform* ParentToHandBack(const CarriedTransform& entry) const;
  void ClearHeld();
  void StartCameraCorrection();
  engine::Routine RotateAfterDelay();
  engine::Routine CorrectCamera();
};

}  // namespace game
