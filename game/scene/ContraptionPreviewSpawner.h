#pragma once
#include <functional>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/scene/ContraptionData.h"

namespace game {

// Lays a saved contraption out as bare sprites, without bodies or behaviour: a picture
// of what will be spawned there.
class ContraptionPreviewSpawner : public engine::Behaviour {
 public:
  // Calls `done` with the root of the preview; its children are the pictures.
  void SpawnContraptionPreviewAsync(const ContraptionData& data, engine::Vec2 center, bool flipped,
                                    std::function<void(engine::GameObject* root)> done);
};

}  // namespace game
