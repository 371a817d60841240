#pragma once
#include <unordered_map>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "game/masking/Mask.h"

namespace game {

class PhysicalBehaviour;

// An area (the inside of a boat, say) where objects count as outside every water and
// lava body. The count per object is of its colliders inside any such area.
class WaterExclusionZone : public engine::Behaviour {
 public:
  // Switched on in maps with lava.
  engine::Ref<Mask> defaultSpriteMask;
  static inline std::unordered_map<const PhysicalBehaviour*, int> Counters;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  static bool IsExcluded(const PhysicalBehaviour* pb);
};

}  // namespace game
