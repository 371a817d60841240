#pragma once
#include <vector>

#include "engine/object/Behaviour.h"

namespace game {

class PhysicalBehaviour;

// The selection. So far only the lists the physical objects keep themselves in.
class SelectingManager : public engine::Behaviour {
 public:
  static inline SelectingManager* instance = nullptr;
  // Every selectable physical object of the scene.
  static inline std::vector<engine::Ref<PhysicalBehaviour>> units;
  static inline std::vector<engine::Ref<PhysicalBehaviour>> selectedObjects;

  void Awake() override { instance = this; }
  void OnDestroy() override;

  static void Remove(std::vector<engine::Ref<PhysicalBehaviour>>& list, const PhysicalBehaviour* item);
};

}  // namespace game
