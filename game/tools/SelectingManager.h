#pragma once
#include <vector>

#include "engine/object/Behaviour.h"

namespace game {

class PhysicalBehaviour;

// The selection. So far only the lists the physical objects keep themselves in and the
// switch that lets the selection rectangle work.
class SelectingManager : public engine::Behaviour {
 public:
  static inline SelectingManager* instance = nullptr;
  // Every selectable physical object of the scene.
  static inline std::vector<engine::Ref<PhysicalBehaviour>> units;
  static inline std::vector<engine::Ref<PhysicalBehaviour>> selectedObjects;
  // Cleared by the tools that own the pointer for a while (slicing, resizing, photo mode).
  static inline bool canWork = true;

  void Awake() override { instance = this; }
  void OnDestroy() override;

  static void Remove(std::vector<engine::Ref<PhysicalBehaviour>>& list, const PhysicalBehaviour* item);
};

}  // namespace game
