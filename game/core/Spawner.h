#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/GameObject.h"
#include "game/core/ContraptionData.h"
#include "game/core/ItemData.h"
#include "game/core/ModItemData.h"

namespace game {

class PhysicalBehaviour;

// The scene's spawner as the world registry and the spawn menu's cells reach it. The
// spawner (SpawnManager, game/scene) lies above both: it derives from this class, so
// the mirrored-spawning switch keeps its name there, and sets `active` in Awake and
// clears it in OnDestroy.
class Spawner {
 public:
  static inline Spawner* active = nullptr;

  // Mirrored spawning.
  bool isFlipped = false;

  virtual ~Spawner() = default;

  virtual void Select(const ItemData::Ptr& itemData) = 0;
  virtual void SelectMod(const ModItemData& modItemData, engine::GameObject* modTemplate,
                         const std::string& fileName) = 0;
  virtual void SelectContraption(const ContraptionData& data) = 0;
  // The current selection at the pointer.
  virtual void Spawn() = 0;
  // The selected contraption at the point (the pointer when none is given).
  virtual void SpawnContraption(std::vector<PhysicalBehaviour*>& spawned, std::optional<engine::Vec2> point) = 0;
};

}  // namespace game
