#include "game/living/SharpBehaviour.h"

#include "game/core/Thing.h"

namespace game {

void SharpBehaviour::LoadMelee(const MeleeData& data) {
  handleColliders.clear();
  if (data.anyAngle) {
    checkWholeCollider = true;
  } else {
    stabAngle = data.stabAngle;
    jointAngleAddition = data.stabAngle;
  }
  damage = {data.damage, data.damage};
  if (auto* thing = gameObject()->GetComponent<Thing>(); thing && thing->grabPos)
    thing->grabPos->SetLocalPosition({data.grabPoint.x, data.grabPoint.y, 0});
}

void SharpBehaviour::LoadBladeDirectly(engine::Collider2D* blade) { bladeCollider = blade; }

void SharpBehaviour::AddHandleCollider(engine::Collider2D* handle) {
  if (handle) handleColliders.push_back(handle);
}

}  // namespace game
