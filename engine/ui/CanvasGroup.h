#pragma once
#include "engine/object/Behaviour.h"

namespace engine {

class GameObject;

// Fades and gates a whole subtree: alpha multiplies into every graphic below, and
// interactable and blocksRaycasts switch off every control or hit below. Groups
// multiply up the hierarchy until one that ignores its parents.
class CanvasGroup : public Behaviour {
 public:
  static constexpr const char* kTypeName = "CanvasGroup";
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  static float AlphaFor(const GameObject* go);
  static bool InteractableFor(const GameObject* go);
  static bool BlocksRaycastsFor(const GameObject* go);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
