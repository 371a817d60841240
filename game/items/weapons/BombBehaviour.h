#pragma once
#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/ui/Text.h"
#include "game/core/IParameterTimer.h"

namespace engine {
class ComponentType;
struct Collision2D;
}  // namespace engine

namespace game {

class ParameterBehaviour;
class PhysicalBehaviour;

// The one generic explosion. It detonates on activation (after a delay or a visible
// countdown), at creation, on a hard impact once armed, or when called directly; the
// blast shakes the camera, scorches, sounds, and sends a ray to every physical object in
// its radius to push, damage, wound, shock, tear and chain-detonate it, passing through
// soft obstacles while its pass-through budget lasts.
class BombBehaviour : public engine::Behaviour, public IParameterTimer {
 public:
  using OnExplode = engine::BoundEvent;
  // Colliders on this layer are out of collision; the blast treats them like triggers.
  static constexpr int kOutOfCollisionLayer = 7;

  bool instantExplosion = false;
  bool hasCollider = true;
  bool randomSound = false;
  bool chainReaction = false;
  bool isElectric = false;
  bool detonateByCollision = false;
  float collisionDetonateThreshold = 0;
  engine::Vec2 collisionArmTime{0, 0};  // x minimum, y maximum seconds
  float armedAt = 0;
  float explosionRadius = 0.0f;
  float explosionForce = 0;
  float explosionTime = 0;
  bool destroyOnExplosion = true;
  int lumbagoChance = 0;
  float lumbagoPower = 0;
  int lumbagoDistance = 4;
  engine::AudioClip::Ptr explosionSound;
  float soundMinDistance = 1;
  float criticalDistance = 1;
  engine::Ref<engine::GameObject> particle;
  engine::Ref<engine::GameObject> underwaterParticle;
  engine::Ref<engine::Collider2D> dragTrigger;
  engine::Ref<engine::Collider2D> thisCollider;
  bool isTimer = false;
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<engine::Text> timerText;
  int timerValue = 0;
  engine::Ref<engine::GameObject> decal;
  float decalRadius = 1;
  int chanceToTearPart = 0;
  std::array<int, 2> damage{0, 0};
  std::vector<engine::Vec2> woundRadius;
  float shakeIntensity = 0;
  float shakeDuration = 0.25f;
  std::array<int, 2> criticalChance{0, 0};
  std::vector<engine::Vec2> criticalWoundRadius;
  std::array<float, 2> criticalAlphaLost{0.65f, 1.0f};
  engine::Ref<engine::Transform> tr;
  bool isInteracted = false;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  std::vector<engine::Ref<engine::Collider2D>> disabledTriggers;
  OnExplode onExplode;

  static void Reflect(engine::ComponentType& t);

  float ExplosionRadius() const { return explosionRadius; }

  void Interact();
  void Explosive();
  // The countdown length is the parameter's number to the nearest whole second.
  void UpdateTimerValue() override;
  void UpdateTimerDisplay();
  void GetCollider();

  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void ApplyExplosion(const std::vector<engine::Collider2D*>& colliders, bool submerged);
  void HitPhysical(PhysicalBehaviour* body);
  void HitOther(engine::GameObject* object);
  engine::RaycastHit2D RayHit(engine::Vec2 origin, engine::Vec2 direction, float distance) const;
  void HandleHit(engine::RaycastHit2D hit, engine::Transform* hitTransform, PhysicalBehaviour* body,
                 engine::Vec3 direction, float distance);
  void CheckHitTriggers(engine::RaycastHit2D& hit, engine::Vec3 direction, float distance);
  void PushBody(PhysicalBehaviour* body, engine::Vec3 direction, engine::Vec2 position, float force);
  void HurtLivingPart(PhysicalBehaviour* body, const engine::RaycastHit2D& hit, float amount);
  void PassThrough(const engine::RaycastHit2D& hit, PhysicalBehaviour* body, engine::Vec3 direction, float distance);
  void Scorch(engine::Vec2 at);
  void SpawnBlastParticle(bool submerged);
  void CloseBlast();
  engine::Vec3 position() const;

  engine::Routine StartTimer();
  engine::Routine ExplosionTimer();
  engine::Routine DelayedExplosion(float delay);
};

}  // namespace game

#include "game/core/ParameterBehaviour.h"
