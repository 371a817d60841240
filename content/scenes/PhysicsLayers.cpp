/*
 * Names the layers, then sets collision for each pair of object layers, leaving their pairs with
 * other layers, the ground included, untouched.
 */
#include "content/scenes/PhysicsLayers.h"

#include "engine/object/Layers.h"
#include "engine/physics/Physics2D.h"

namespace content {

void SetUpPhysicsLayers() {
  using engine::Layers;
  Layers::SetName(kGroundLayer, "Ground");
  Layers::SetName(kDisabledCollisionLayer, "Disabled Collision");
  Layers::SetName(kSecondCollisionLayer, "Layer 2");
  Layers::SetName(kThirdCollisionLayer, "Layer 3");
  const int objectLayers[] = {0, kSecondCollisionLayer, kThirdCollisionLayer, kDisabledCollisionLayer};
  for (int a : objectLayers)
    for (int b : objectLayers) {
      // 10 with 10 meets; 0 with 10 and 7 with 7 are ignored.
      bool meet = a == b && a != kDisabledCollisionLayer;
      engine::Physics2D::IgnoreLayerCollision(a, b, !meet);
    }
}

}  // namespace content
