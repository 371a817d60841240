#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider2D.h"

namespace game {

// The trigger zone of a container: a portion that slips out is put back at the insert
// point, at rest.
class LiquidZone : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> insertPoint;
  std::vector<engine::Ref<engine::Transform>> liquids;

  void OnTriggerExit2D(engine::Collider2D* other) override;

  bool Contains(const engine::Transform* portion) const;
  void Remove(const engine::Transform* portion);
};

}  // namespace game
