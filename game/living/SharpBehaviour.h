#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "game/core/DecalReceiver.h"
#include "game/core/ModItemData.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/HumanoidBehaviour.h"

namespace game {

class SharpExitTrigger;

enum class SharpType : int32_t { Sharp = 0, Syringe = 1 };

// A blade or needle. Striking a stabbable body part fast enough joins the blade to it by
// a slider along the blade, which locks after a moment; the part is wounded and hurt, and
// a needle hands its effect over. Leaving the part's trigger area releases the blade.
class SharpBehaviour : public engine::Behaviour {
 public:
  SharpType sharpType = SharpType::Sharp;
  float sharpThreshold = 1.0f;
  // Degrees against the object's rotation.
  float stabAngle = 0.0f;
  float stabCheckDistance = 0.3f;
  bool checkWholeCollider = false;
  engine::Vec2 wholeBladeMargin{0.05f, 0.05f};
  bool delayedRemoveCollidersIgnore = false;
  std::vector<engine::Ref<engine::Collider2D>> collidersToRemoveIgnore;
  int32_t forceWhenStabbed = 0;
  // Added to 90 degrees for the axis a stab slides along.
  float jointAngleAddition = 0.0f;
  std::array<float, 2> sharpnessLimit{0.3f, 0.7f};
  std::array<float, 2> sharpLimits{0, 0};
  engine::AudioClip::Ptr stabSound;
  engine::Ref<engine::Transform> sharp;
  engine::Ref<SharpExitTrigger> bladeExitTrigger;
  engine::Ref<engine::Collider2D> bladeCollider;
  std::vector<engine::Ref<engine::Collider2D>> handleColliders;
  std::vector<engine::Ref<engine::SliderJoint2D>> jointsList;
  std::vector<engine::Ref<engine::Collider2D>> selfColliders;
  std::vector<engine::Ref<PhysicalBehaviour>> connectedBodies;
  // The needle's effect, handed to each part it stabs.
  engine::Ref<engine::Behaviour> syringeBehaviour;
  bool stucked = false;
  engine::Ref<engine::BoxCollider2D> _bladeBox;
  engine::Ref<engine::CircleCollider2D> _bladeCircle;
  engine::Ref<engine::Transform> tr;
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  std::array<int32_t, 2> damage{0, 0};
  bool instantKill = false;
  engine::Ref<engine::GameObject> impactEffect;
  engine::AudioClip::Ptr impactSound;
  std::vector<engine::Vec2> damageRadius;
  float criticalChance = 0;
  std::vector<engine::Vec2> criticalDamageRadius;
  std::array<float, 2> criticalAlphaLost{0.2f, 0.3f};
  bool createWound = true;
  engine::Ref<engine::AudioSource> audioSource;
  bool soundCooldown = false;
  engine::Vec3 savedVelocity;
  engine::Ref<HumanoidBehaviour> connectedHumanoid;
  engine::Ref<DecalReceiver> decalReceiver;
  engine::BoundEvent onStab;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Start() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  void FixSlider(bool value);
  void StopConnection(engine::SliderJoint2D* joint, engine::Vec2 position, PhysicalBehaviour* pb);
  void CreateParticle(engine::Joint2D* joint, engine::Vec2 position);
  void DelayedRemoveIgnore();
  engine::Vec2 GetBladeEdgePosition() const;
  engine::Vec2 GetStabDirection() const;

  // A mod's blade settings: the handle list starts over, any angle or the stored stab
  // angle, one damage for both ends, and the grip of the item's Thing.
  void LoadMelee(const MeleeData& data);
  void LoadBladeDirectly(engine::Collider2D* blade);
  void AddHandleCollider(engine::Collider2D* handle);
  int GetAverageDamage() const { return (damage[0] + damage[1]) / 2; }

 private:
  void CacheBladeShape();
  std::vector<engine::Collider2D*> Candidates() const;
  std::vector<engine::Collider2D*> OverlapWholeBlade() const;
  PhysicalBehaviour* ChooseTarget(const std::vector<engine::Collider2D*>& candidates, float speed) const;
  void Stab(PhysicalBehaviour* part, const engine::Collision2D& collision);
  void PlayStabSound(PhysicalBehaviour* part);
  void Wound(PhysicalBehaviour* part, engine::Vec2 at);
  void KillInstantly(PhysicalBehaviour* part);
  void HandOverEffect(PhysicalBehaviour* part);
  engine::SliderJoint2D* CreateJoint(PhysicalBehaviour* part);
  engine::Routine SoundCooldown();
  engine::Routine LockAfterDelay();
};

}  // namespace game

#include "game/living/SharpConnector.h"
#include "game/living/SharpExitTrigger.h"
