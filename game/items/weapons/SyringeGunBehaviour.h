#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/living/SharpBehaviour.h"

namespace engine {
class ComponentType;
}

namespace game {

// Loaded by touching it with a syringe, it fires copies of that syringe, which stab into
// bodies as thrown ones do.
class SyringeGunBehaviour : public engine::Behaviour {
 public:
  float throwForce = 0;
  float shootCooldown = 0.1f;
  float syringeAngleAddition = -90;
  engine::Ref<engine::Transform> syringePoint;
  engine::Ref<engine::SpriteRenderer> syringePreview;
  std::vector<engine::Ref<SharpBehaviour>> startSyringes;
  engine::AudioClip::Ptr shootSound;
  engine::Ref<engine::Collider2D> thisCollider;
  // The template of the loaded syringe; none: empty.
  engine::Ref<engine::GameObject> currentSyringe;
  bool isChangeCooldown = false;
  bool isShootCooldown = false;
  engine::Ref<engine::AudioSource> audioSource;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  void Interact();
  engine::Routine ShootCooldown();
  engine::Routine ChangeCooldown();
};

}  // namespace game
