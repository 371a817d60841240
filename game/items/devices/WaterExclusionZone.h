#pragma once
#include <unordered_map>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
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
  // Keyed by the object's instance id, which is never reused: a removed object's count
  // cannot pass to one made later at the same address.
  static inline std::unordered_map<engine::InstanceId, int> Counters;

  void Start() override;
  void FixedUpdate() override;
  // A zone that goes away, or is switched off, gives back what it counted.
  void OnDisable() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  static bool IsExcluded(const PhysicalBehaviour* pb);

 private:
  // One collider inside this zone and the object it counts for.
  struct Inside {
    engine::Ref<engine::Collider2D> collider;
    engine::InstanceId body = 0;
  };
  std::vector<Inside> inside_;

  void Release(size_t index);
  void DropVanished();
};

}  // namespace game
