/*
 * Flips a flag on each TurnLight call and writes it to the line's material as 1 or 0; Reflect
 * registers the method under its name.
 */
#include "game/tools/SignalCableBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/render/Material.h"

namespace game {

void SignalCableBehaviour::Reflect(engine::ComponentType& t) { t.Op("TurnLight", &SignalCableBehaviour::TurnLight); }

void SignalCableBehaviour::TurnLight() {
  isActivated = !isActivated;
  if (!lineRenderer) return;
  if (engine::Material* material = lineRenderer->material()) material->SetFloat(workParametreName, isActivated ? 1.0f : 0.0f);
}

}  // namespace game
