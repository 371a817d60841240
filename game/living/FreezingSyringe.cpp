/*
 * Half a second after being enabled on a part with an EntityConnection, calls FreezeBones on that
 * connection, looked up again after the wait.
 */
#include "game/living/FreezingSyringe.h"

#include "engine/object/GameObject.h"
#include "game/living/EntityConnection.h"

namespace game {

void FreezingSyringe::OnEnable() {
  if (GetComponent<EntityConnection>()) StartCoroutine(Act());
}

engine::Routine FreezingSyringe::Act() {
  co_await engine::wait::Seconds(0.5f);
  if (auto* connection = GetComponent<EntityConnection>()) connection->FreezeBones(nullptr);
}

}  // namespace game
