/*
 * Starts a one second wait when enabled on a part with an EntityConnection, then looks the
 * connection up again and breaks its bones.
 */
#include "game/living/BoneRemovalSyringe.h"

#include "engine/object/GameObject.h"
#include "game/living/EntityConnection.h"

namespace game {

void BoneRemovalSyringe::OnEnable() {
  if (GetComponent<EntityConnection>()) StartCoroutine(Act());
}

engine::Routine BoneRemovalSyringe::Act() {
  co_await engine::wait::Seconds(1.0f);
  if (auto* connection = GetComponent<EntityConnection>()) connection->BreakBones(nullptr, true);
}

}  // namespace game
