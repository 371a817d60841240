#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/core/FireDamage.h"
#include "game/core/PhysicalBehaviour.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// A breakable object's health and its way of breaking: damage lowers the health, a hard
// enough contact breaks it at once, and breaking sounds, may split the sprite into
// pieces, leaves debris (burned after a fire), shows an effect and removes the object.
// A broken object never breaks again.
class DestructionBehaviour : public engine::Behaviour {
 public:
  bool isUnbreakable = false;
  float destructionHealth = 100.0f;
  // Contact impulse that breaks the object outright.
  float strength = 2000.0f;
  bool scaleDebrisBySize = true;
  bool destroyOnShoot = false;
  float damageDelay = 0.0f;  // seconds of game time
  float explosionDamageMultiplier = 1.0f;
  float hitDamageMultiplier = 1.0f;
  engine::Ref<engine::GameObject> debrisPrefab;
  std::vector<engine::AudioClip::Ptr> destroySounds;
  engine::Ref<engine::GameObject> destructionParticle;
  engine::Ref<engine::GameObject> gorelessDestructionParticle;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  bool damageByCollsiion = true;
  bool deactivateOnDestroy = false;
  bool isDestructableByPropeller = false;
  bool isChangableParticleColor = false;
  bool isChangeChildParticleColor = false;
  engine::Color changedParticleColor = engine::Color::white();
  engine::Ref<engine::GameObject> burnedDebrisPrefab;
  engine::Ref<FireDamage> fireDamage;
  float burningAmountToBurnedPrefab = 70.0f;
  bool fractureOnDestruct = false;
  int32_t fractureCount = 4;
  float fractureImpulse = 3.0f;
  float fractureAngularImpulse = 2.0f;
  int32_t fractureMinPixels = 16;
  bool dontDeleteOnDestroy = false;
  std::shared_ptr<engine::Sprite> newSprite;
  std::vector<engine::Ref<engine::GameObject>> connectedWires;
  bool isDestructed = false;
  bool isUnbreakableOnPurpose = false;
  engine::BoundEvent onDestruct;

  static void Reflect(engine::ComponentType& t);

  bool IsDestructed() const { return isDestructed; }

  void Damage(float value, bool delay);
  // Explosions run it with 0.05 s; the wait is in real time.
  engine::Routine DamageByTimer(float damage, float timer);
  void Destruct();
  void SwitchUnbreakable();
  void SetUnbreakableState(bool value);
  void ClearConnectedWires();

  // Splits `target`'s sprite into `fractureCount` pieces, each a copy of the object.
  void FractureIntoPieces(engine::Transform* target);
  // The pixels of piece `piece`: every opaque pixel whose nearest seed (the first of
  // equals) is that seed; everything else, and every pixel not fully opaque, cleared.
  // Returns how many pixels stayed.
  static int MaskFracturePiece(std::span<const engine::Color> pixels, int width, int height,
                               std::span<const engine::Vec2> seeds, int piece, std::vector<engine::Color>& out);

  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  bool IsImmortalPart() const;
  engine::Routine DelayedDamage(float value);
  void BreakBodyPart();
  void PlayDestroySound();
  void SpawnDebris();
  void RemoveBrokenObject();
  void StopFollowingThis();
  // False when the goreless path ended the break.
  bool SpawnDestructionParticle();
  void RecolourParticles(engine::GameObject* effect);
  bool FracturePiece(engine::Transform* target, std::span<const engine::Color> pixels, int width, int height,
                     std::span<const engine::Vec2> seeds, int piece);
  void DisposeOfPiece(engine::GameObject* clone);
  void ThrowPiece(engine::GameObject* clone, engine::Vec2 seed, engine::Vec2 centre);
};

}  // namespace game
