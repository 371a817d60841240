#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"


namespace game {

// A zone of other gravity; a humanoid inside loses its breath unless a worn cloth keeps it.
class GravitationZeroTrigger : public engine::Behaviour {
 public:
  float targetGravitation = 0;
  bool wasteOxygen = true;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  void Apply(engine::Collider2D* other, bool entering);
};

}  // namespace game
