#pragma once
#include <array>
#include <cstdint>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"

namespace game {

class EntityConnection;

// A syringe's contents: a second after the shot the virus acts on the body from this part:
// acid eats the skin from where it entered, the zombie virus infects, or the body is
// knocked out for a while.
class VirusSyringe : public engine::Behaviour {
 public:
  enum class VirusType : int32_t { Acid = 0, Zombie = 1, Knockout = 2 };

  // Where the virus enters; the object itself when unset or gone.
  engine::Ref<engine::Transform> enterPoint;
  VirusType virusType = VirusType::Acid;
  // Knockout seconds, from the first up to but excluding the second.
  std::array<int32_t, 2> knockoutTime{12, 20};

  static void Reflect(engine::ComponentType& t);
  void OnEnable() override;
  void CheckConditions();

 private:
  engine::Routine Act(engine::Ref<EntityConnection> connection, engine::Vec3 position);
};

}  // namespace game
