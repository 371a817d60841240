#include "game/items/weapons/LandmineBehaviour.h"

#include "engine/object/GameObject.h"

namespace game {

// The trigger goes at the end of the frame, so a crowd stepping in at once fires it once.
void LandmineBehaviour::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || other->isTrigger() || !gameObject()->activeInHierarchy()) return;
  engine::GameObject* trigger = gameObject();
  trigger->SetActive(false);
  engine::Object::Destroy(trigger);
  if (bombBehaviour) bombBehaviour->Interact();
}

}  // namespace game
