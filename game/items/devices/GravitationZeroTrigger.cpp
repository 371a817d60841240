/*
 * Changes the gravity of bodies, and of the clothes they wear, as they cross the zone's edge. Both
 * trigger callbacks go through Apply, with a flag that tells entry from exit. The same pass over
 * the clothes decides whether breathing is affected.
 */
#include "game/items/devices/GravitationZeroTrigger.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/LivingBehaviour.h"

namespace game {

namespace {
void SetGravity(PhysicalBehaviour* body, bool toStart, float gravity) {
  // Leaving brings back the body's starting scale, not whatever scale it had just before entering.
  if (body && body->rb) body->rb->SetGravityScale(toStart ? body->startGravityScale : gravity);
}
}  // namespace

void GravitationZeroTrigger::OnTriggerEnter2D(engine::Collider2D* other) { Apply(other, true); }
void GravitationZeroTrigger::OnTriggerExit2D(engine::Collider2D* other) { Apply(other, false); }

void GravitationZeroTrigger::Apply(engine::Collider2D* other, bool entering) {
  if (!other || other->isTrigger()) return;
  auto* body = other->GetComponent<PhysicalBehaviour>();
  if (!body) return;
  SetGravity(body, !entering, targetGravitation);
  bool oxygenSafe = false;
  for (auto& cloth : body->wearedClothes) {
    if (!cloth) continue;
    SetGravity(cloth->physicalBehaviour.get(), !entering, targetGravitation);
    oxygenSafe = oxygenSafe || cloth->isOxygenSafe;
  }
  LivingBehaviour* living = body->living.get();
  // Breath is switched through the main part alone, so limbs crossing the edge do not repeat it.
  if (oxygenSafe || !wasteOxygen || !living || !living->IsMainPart()) return;
  living->WasteOxygen(entering);
  living->RecoverOxygen(!entering);
}

}  // namespace game
