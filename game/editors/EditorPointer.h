#pragma once
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// What an editor object does with the pointer: a press on its collider, the drag while
// the button is held (every frame, also when the pointer stands still) and the release.
// Points are in world space with z 0.
class EditorPointerTarget {
 public:
  virtual ~EditorPointerTarget() = default;
  virtual void OnPointerPress(engine::Vec3 pointer) = 0;
  virtual void OnPointerDrag(engine::Vec3 pointer) { (void)pointer; }
  virtual void OnPointerRelease() {}
  // Among targets under the pointer the higher one wins, then the one nearer the camera:
  // handles above what they edit, and what is edited above the camera frame.
  virtual int PointerPriority() const { return 0; }
};

// Routes the primary pointer button to editor objects in the world. A press over the
// interface reaches nothing; otherwise it goes to the target under the pointer that ranks
// first (see PointerPriority). The ignore-
// raycast layer is never reached, which is how background elements stay out of the way.
class EditorPointerRouter : public engine::Behaviour {
 public:
  // Before the camera, so a press that an editor object takes never starts a pan.
  static constexpr int kExecutionOrder = -450;
  static inline EditorPointerRouter* Instance = nullptr;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // The target under a world point, or none.
  static EditorPointerTarget* TargetAt(engine::Vec3 point, engine::Component** owner = nullptr);
  bool isHolding() const { return static_cast<bool>(held_); }

 private:
  engine::Ref<engine::Component> held_;
};

}  // namespace game
