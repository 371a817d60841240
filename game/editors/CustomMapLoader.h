#pragma once
#include <functional>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/editors/MapPropData.h"

namespace game {

// Builds a custom map in the play scene. So far only placing one prop again, through a
// hook the map-building code provides.
class CustomMapLoader : public engine::Behaviour {
 public:
  static inline CustomMapLoader* Instance = nullptr;

  // Makes the object of one prop; until map building exists a scene or a test supplies it.
  std::function<engine::GameObject*(const MapPropData&)> propSpawner;

  void Awake() override { Instance = this; }
  void OnDestroy() override;

  // Places one prop; with addActionData it is also entered in the world registry's map
  // lists. Null when the prop cannot be made.
  engine::GameObject* SpawnProp(const MapPropData& data, bool addActionData);
};

}  // namespace game
