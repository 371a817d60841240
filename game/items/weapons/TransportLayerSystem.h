#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/PhysicalBehaviour.h"

namespace engine {
class ComponentType;
}

namespace game {

// The decks of a multi-deck vehicle: the menus of its parts offer "Set <deck>" for every
// deck but the one shown solid, and choosing one raises that deck's event.
class TransportLayerSystem : public engine::Behaviour {
 public:
  struct TransportLayer {
    std::string layerName;
    engine::BoundEvent OnLayerSet;
  };

  std::vector<engine::Ref<PhysicalBehaviour>> physicalBehaviours;
  float transparentAlpha = 0.3f;
  std::vector<TransportLayer> transportLayers;
  int32_t currentLayer = 0;
  int32_t buttonsCount = 0;

  static void Reflect(engine::ComponentType& t);
  void Start() override;

  void SetLayer(int32_t layer);
  void SetTransparent(engine::SpriteRenderer* sprite);
  void SetNonTransparent(engine::SpriteRenderer* sprite);
  void SetLineTransparent(engine::LineRenderer* line);
  void SetLineNonTransparent(engine::LineRenderer* line);

 private:
  void RebuildButtons();
  std::string ButtonText(size_t layer) const { return "Set " + transportLayers[layer].layerName; }
};

}  // namespace game
