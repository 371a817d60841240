#include "game/scene/SpawnManager.h"

#include "engine/base/Log.h"

namespace game {

void SpawnManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SpawnManager::SelectContraption(const ContraptionData& data) {
  selectedContraption = data;
  isContraption = true;
  isMod = false;
}

void SpawnManager::SpawnContraption(std::vector<PhysicalBehaviour*>& spawned, std::optional<engine::Vec2> point) {
  spawned.clear();
  engine::Log::Warning("Spawning contraption \"" + selectedContraption.name + "\" is not available yet");
}

}  // namespace game
