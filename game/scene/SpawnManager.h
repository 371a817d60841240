#pragma once
#include <optional>
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "game/scene/ContraptionData.h"

namespace game {

class PhysicalBehaviour;

// The scene's spawner. So far: mirrored spawning and selecting a contraption; rebuilding
// a contraption comes with the saved-scene restorer.
class SpawnManager : public engine::Behaviour {
 public:
  static inline SpawnManager* Instance = nullptr;

  bool isFlipped = false;
  bool isContraption = false;
  bool isMod = false;
  ContraptionData selectedContraption;

  void Awake() override { Instance = this; }
  void OnDestroy() override;

  void SelectContraption(const ContraptionData& data);
  // Rebuilds the selected contraption at the point and registers every object; until the
  // restorer exists it reports that and builds nothing.
  void SpawnContraption(std::vector<PhysicalBehaviour*>& spawned, std::optional<engine::Vec2> point = std::nullopt);
};

}  // namespace game
