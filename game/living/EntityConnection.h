#pragma once
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/IShockable.h"

namespace game {

class HumanoidBehaviour;
class PhysicalBehaviour;
class WoundPoint;

// A body part's node in its body's part graph. Effects that act on a whole body walk the
// graph from where they start, never back to the part they came from; a link whose joint
// is gone carries nothing, so a severed limb is out of reach.
class EntityConnection : public engine::Behaviour, public IShockable {
 public:
  engine::Ref<PhysicalBehaviour> physicalBehaviour;
  engine::Ref<HumanoidBehaviour> humanoidBehaviour;
  // Slot i of both lists is one link: its joint and the neighbour.
  std::vector<engine::Ref<engine::HingeJoint2D>> connectedJoints;
  std::vector<engine::Ref<EntityConnection>> connections;
  // Where an effect that spreads by position enters this part.
  engine::Ref<engine::Transform> partConnection;
  bool destroyJointsOnSlice = true;
  // Game seconds per restored skin pixel.
  float regenerationSpeed = 0.05f;
  int32_t corrodeSteps = 20;
  // The corrosion passes on at step corrodeSteps - nextCorrodeDifference.
  int32_t nextCorrodeDifference = 6;
  bool isCorroding = false;
  bool isRegenerating = false;
  // Game seconds per corrosion step.
  float corrodeTime = 0.1f;
  // Points that burst one after another while the part turns zombie.
  std::vector<engine::Ref<WoundPoint>> woundPoints;
  // The hand collider that infects once the part is a zombie; disabled until then.
  engine::Ref<engine::Collider2D> zombieHandCollider;
  // The body's other hand, whose hand collider must not meet this one.
  engine::Ref<EntityConnection> otherZombieHand;
  std::shared_ptr<engine::Material> electricMaterial;
  int32_t shockTime = 4;
  std::shared_ptr<engine::Material> startMaterial;
  bool isElectricCooldown = false;
  bool isShocked = false;
  float shockEndTime = 0.0f;
  // When the cooldown ends. An inactive part runs no routine to clear the flag, so the
  // next shock reads the time instead and the part never stays immune.
  float electricCooldownEndTime = 0.0f;

  void Awake() override;
  void Start() override;

  int ConnectionCount() const override;
  EntityConnection* GetConnection(int index) const;
  PhysicalBehaviour* LinkedPhysical(int index) const override;
  std::vector<EntityConnection*> GetConnections(const EntityConnection* inputConnection) const;
  // Every part reachable from this one, nearest first, never through `inputConnection`.
  std::vector<EntityConnection*> GetConnectionChain(const EntityConnection* inputConnection) const;

  void Knockout(EntityConnection* inputConnection, int time);
  void ElectricShock(EntityConnection* inputConnection, int shockTime, int damage) override;
  void BreakBones(EntityConnection* inputConnection, bool playSound);
  void FreezeBones(EntityConnection* inputConnection);
  void MakeInvincible(EntityConnection* inputConnection, bool immortal, bool underwaterBreathing, bool fireproof);
  void HealPart(EntityConnection* inputConnection);
  // Heals this part; `continueChain` says whether the heal passes on.
  void Heal(bool& continueChain);
  void RegenerateSkin(EntityConnection* inputConnection, bool heal);
  void CorrodeSkin(engine::Vec3 position, EntityConnection* inputConnection);
  // Turns this part zombie and then its neighbours but `inputConnection`; nothing for a part
  // that is a zombie already or is inactive.
  void InfectZombie(EntityConnection* inputConnection);

 private:
  using Visited = std::unordered_set<const EntityConnection*>;
  // The immediate walks keep a visited set, so a malformed graph with a cycle ends.
  template <typename Act>
  void Spread(EntityConnection* inputConnection, Visited& visited, Act&& act);
  bool ShockHere(int shockTime, int damage);
  engine::Routine ElectricCooldown();
  engine::Routine ShockEnd();
  engine::Routine ShockKnockout(int shockTime);
  engine::Routine Regenerating(EntityConnection* inputConnection, bool heal);
  engine::Routine Corroding(engine::Vec3 position, engine::Ref<EntityConnection> inputConnection);
  engine::Routine Infecting(engine::Ref<EntityConnection> inputConnection);
  void TintZombie();
  void ArmZombieHand();
  engine::SpriteRenderer* Renderer() const;
};

}  // namespace game
