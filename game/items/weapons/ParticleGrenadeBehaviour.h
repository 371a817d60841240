#pragma once
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class ComponentType;
}

namespace game {

// Smoke and the like: a second after activation the grenade emits its particle for a
// while, then lets it finish on its own and dissolves away.
class ParticleGrenadeBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleSystem> particle;
  float particleTime = 5;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::shared_ptr<engine::Material> dissolveMaterial;
  // Per second.
  float dissolveForce = 0.1f;
  bool isDissolving = false;
  std::string dissolveValueName = "_DissolveFade";
  bool isEnabled = false;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void Update() override;

 private:
  engine::Routine Emit();
};

}  // namespace game
