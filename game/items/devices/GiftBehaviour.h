#pragma once
#include <memory>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

// A gift box in one of several wrappings that opens once, on its first activation, and
// throws out one random item.
class GiftBehaviour : public engine::Behaviour {
 public:
  // Wrappings: box picture i goes with lid picture i.
  std::vector<std::shared_ptr<engine::Sprite>> randomSprites;
  std::vector<std::shared_ptr<engine::Sprite>> randomLidSprites;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::SpriteRenderer> lid;
  engine::Ref<engine::ParticleSystem> lidParticle;
  engine::Ref<engine::ParticleSystem> openParticle;
  engine::Ref<engine::Collider2D> lidCollider;
  engine::Ref<engine::Collider2D> collider;
  std::vector<engine::Ref<engine::GameObject>> gifts;
  float giftSideForce = 25;
  float giftUpForce = 25;
  bool isActivated = false;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void SpawnGift();

  void Awake() override;
};

}  // namespace game
