#pragma once
#include <vector>

#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "game/items/weapons/NuclearBombBehaviour.h"

namespace game {

// On the map with the hidden bunker: a nuclear bomb that has been in this zone opens the
// bunker when it explodes, wherever that is.
class SecretNuclearTrigger : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> objectsToTurn;
  float activateDelay = 2;
  bool isActivated = false;

  static void Reflect(engine::ComponentType& t);

  void ActivateSecret();

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnDestroy() override;

 private:
  struct Watched {
    engine::Ref<NuclearBombBehaviour> bomb;
    engine::ListenerId listener = 0;
  };
  // Never removed while the zone lives, so a bomb opens the bunker wherever it explodes;
  // taken off when the zone goes so no bomb calls into it afterwards.
  std::vector<Watched> _watched;
};

}  // namespace game
