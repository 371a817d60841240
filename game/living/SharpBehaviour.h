#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"
#include "game/editors/ModItemData.h"

namespace game {

enum class SharpType : int32_t { Sharp = 0, Syringe = 1 };

// A blade or needle. So far its settings and the colliders that make up its blade and
// its handle, as mods and the item editor set them; stabbing is still to come.
class SharpBehaviour : public engine::Behaviour {
 public:
  SharpType sharpType = SharpType::Sharp;
  float sharpThreshold = 1.0f;
  // Degrees against the object's rotation.
  float stabAngle = 0.0f;
  bool checkWholeCollider = false;
  // Added to 90 degrees for the axis a stab slides along.
  float jointAngleAddition = 0.0f;
  engine::Ref<engine::Collider2D> bladeCollider;
  std::vector<engine::Ref<engine::Collider2D>> handleColliders;
  std::array<int32_t, 2> damage{0, 0};

  // A mod's blade settings: the handle list starts over, any angle or the stored stab
  // angle, one damage for both ends, and the grip of the item's Thing.
  void LoadMelee(const MeleeData& data);
  void LoadBladeDirectly(engine::Collider2D* blade);
  void AddHandleCollider(engine::Collider2D* handle);
  int GetAverageDamage() const { return (damage[0] + damage[1]) / 2; }
};

}  // namespace game
