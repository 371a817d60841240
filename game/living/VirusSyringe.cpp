/*
 * Delivers the syringe's effect through the EntityConnection on the same object: enabling
 * schedules CheckConditions, which finds the connection and starts Act, and Act waits before
 * choosing the effect by virusType.
 */
#include "game/living/VirusSyringe.h"

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "game/living/EntityConnection.h"

namespace game {

// Invoke finds the method by this name, so the string here and in OnEnable must match.
void VirusSyringe::Reflect(engine::ComponentType& t) { t.Op("CheckConditions", &VirusSyringe::CheckConditions); }

// The wait lets a hand-over copy the giver's settings in before they are read.
void VirusSyringe::OnEnable() { Invoke("CheckConditions", 0.01f); }

void VirusSyringe::CheckConditions() {
  auto* connection = GetComponent<EntityConnection>();
  if (!connection) return;
  // Read before Act's wait, so the entry point stays where it was even if the part moves.
  engine::Vec3 position = enterPoint ? enterPoint->position() : transform()->position();
  if (gameObject()->activeInHierarchy()) StartCoroutine(Act(connection, position));
}

engine::Routine VirusSyringe::Act(engine::Ref<EntityConnection> connection, engine::Vec3 position) {
  co_await engine::wait::Seconds(1.0f);
  // The connection may be destroyed during the wait.
  if (!connection) co_return;
  switch (virusType) {
    case VirusType::Acid:
      connection->CorrodeSkin({position.x, position.y, 0.0f}, nullptr);
      break;
    case VirusType::Zombie:
      connection->InfectZombie(connection.get());
      break;
    case VirusType::Knockout:
      connection->Knockout(nullptr, engine::Random::Range(knockoutTime[0], knockoutTime[1]));
      break;
  }
}

}  // namespace game
