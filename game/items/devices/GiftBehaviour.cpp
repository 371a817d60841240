/*
 * Dresses a gift box at random, opens it and throws out an item. Awake picks the wrapping;
 * Interact sets isActivated, so later calls do nothing, then clears the lid and calls SpawnGift.
 * The once-only rule lives in Interact, as SpawnGift does not look at isActivated.
 */
#include "game/items/devices/GiftBehaviour.h"

#include "game/core/Interactable.h"

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/ActionManager.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

namespace {
constexpr float kGiftSpinDegreesPerSecond = 300;
}

void GiftBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &GiftBehaviour::Interact);
  t.Op("SpawnGift", &GiftBehaviour::SpawnGift);
}

void GiftBehaviour::Awake() {
  if (randomSprites.empty()) return;
  // One index serves box and lid so that they match. With three boxes and two lids, index 2
  // changes the box and leaves the lid as it was.
  size_t i = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(randomSprites.size())));
  if (spriteRenderer) spriteRenderer->sprite = randomSprites[i];
  if (i >= randomLidSprites.size()) return;
  if (lid) lid->sprite = randomLidSprites[i];
  if (lidParticle) lidParticle->textureSheetAnimation.SetSprite(0, randomLidSprites[i]);
}

void GiftBehaviour::Interact() {
  if (isActivated) return;
  isActivated = true;
  if (lid) lid->gameObject()->SetActive(false);
  if (lidParticle) lidParticle->Play();
  if (openParticle) openParticle->Play();
  // A box restored from a save gets its opened look, but must not produce another item.
  if (Interactable::restoringSavedState) {
    if (lidCollider) lidCollider->SetEnabled(false);
    return;
  }
  SpawnGift();
}

void GiftBehaviour::SpawnGift() {
  if (lidCollider) lidCollider->SetEnabled(false);
  if (gifts.empty()) return;
  engine::GameObject* prefab = gifts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(gifts.size())))].get();
  if (!prefab) return;
  engine::GameObject* gift = engine::Instantiate(prefab, transform()->position(), engine::Quaternion::identity());
  // The item appears at the box's own position, so the two would otherwise collide at once.
  for (engine::Collider2D* c : gift->GetComponentsInChildren<engine::Collider2D>(true))
    engine::Physics2D::IgnoreCollision(c, collider.get());
  auto* physical = gift->GetComponent<PhysicalBehaviour>();
  if (engine::Rigidbody2D* body = physical ? physical->rb.get() : nullptr) {
    // Forces scale with mass to give light and heavy items the same acceleration: at 25, a mass of
    // 2 gets 50 and a mass of 0.5 gets 12.5.
    float mass = body->mass();
    body->AddForce(transform()->up() * giftUpForce * mass);
    body->AddForce(-transform()->right() * giftSideForce * mass);
    body->SetAngularVelocity(kGiftSpinDegreesPerSecond);
  }
  ActionManager::AddObject(gift);
}

}  // namespace game
