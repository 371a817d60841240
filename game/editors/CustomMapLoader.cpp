#include "game/editors/CustomMapLoader.h"

#include "engine/base/Log.h"
#include "engine/object/Runtime.h"
#include "game/core/ActionManager.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { CustomMapLoader::Instance = nullptr; }, true);
}  // namespace

void CustomMapLoader::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

engine::GameObject* CustomMapLoader::SpawnProp(const MapPropData& data, bool addActionData) {
  engine::GameObject* prop = propSpawner ? propSpawner(data) : nullptr;
  if (!prop) {
    engine::Log::Warning("Map prop of item " + std::to_string(data.id) + " could not be placed");
    return nullptr;
  }
  if (addActionData)
    if (ActionManager* registry = ActionManager::Instance()) {
      registry->spawnedMapProps.push_back(prop);
      registry->mapPropsData.push_back(data);
    }
  return prop;
}

}  // namespace game
