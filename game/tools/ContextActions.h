#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class DestructionBehaviour;
class PhysicalBehaviour;
class Resizer;

// The object actions behind the context menu's general entries. Each acts on every
// selected object when there is a selection, else on the object whose menu is open.
class ContextActions : public engine::Behaviour {
 public:
  static inline ContextActions* instance = nullptr;
  // 0: the on-screen stop-follow button, 1: the stop-resize button.
  std::vector<engine::Ref<engine::GameObject>> buttons;
  engine::Ref<Resizer> resizer;
  engine::Ref<engine::Transform> currentlyResizable;

  void Awake() override { instance = this; }
  void OnDestroy() override;

  static void Reflect(engine::ComponentType& t);

  void Activate();
  void Delete();
  void Freeze();
  void FollowCamera();
  // Ends following; safe without a camera controller.
  static void StopFollowing();
  void Resize();
  void StopResizing();
  void Flip(PhysicalBehaviour* hitObjectBehaviour);
  void SetPhysicLayer(int layerOrder, bool isCollisionLayer);
  static void ApplyPhysicLayer(PhysicalBehaviour* physicalBehaviour, int layerOrder, bool isCollisionLayer);
  void SetGravityScale(engine::Rigidbody2D* rigidbody, float value);
  void SetWeight(engine::Rigidbody2D* rigidbody, float value);
  void SwitchUnbreakable(DestructionBehaviour* destruction);
  void SetLayer(PhysicalBehaviour* physicalBehaviour);
  void SetAngle(PhysicalBehaviour* physicalBehaviour);

  // The selection, or else the fallback (none when it is none).
  static std::vector<PhysicalBehaviour*> SelectionOr(PhysicalBehaviour* fallback);
  // The selection, or else the menu's object.
  static std::vector<PhysicalBehaviour*> Targets();
  static bool HasSelection();

 private:
  static engine::GameObject* MenuObject();
  static bool ReadWholeNumber(int& value);
  void ShowButton(size_t index, bool value);
};

}  // namespace game
