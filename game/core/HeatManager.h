#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

// Steps the temperature of the scene's heated objects: only objects warmer than ambient
// (or burning) are listed, and they are stepped ten times a second of game time,
// conduction first, then cooling. The first live manager of a scene keeps the post.
class HeatManager : public engine::Behaviour {
 public:
  static constexpr float TickInterval = 0.1f;

  std::vector<engine::Ref<PhysicalBehaviour>> heatedObjects;

  // The scene's manager; null when it has none (editor scenes, for instance).
  static HeatManager* Instance();

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void OnDestroy() override;

  void Register(PhysicalBehaviour* physical);
  void Unregister(PhysicalBehaviour* physical);
  void TickAllHeat();

 private:
  std::vector<engine::Ref<PhysicalBehaviour>>::iterator Find(const PhysicalBehaviour* physical);
};

}  // namespace game
