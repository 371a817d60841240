#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/MaterialType.h"
#include "game/core/SinglePropertyData.h"
#include "game/core/StartButtons.h"

namespace game {

class AffectedTexture;
class BombBehaviour;
class ClothBehaviour;
class DestructionBehaviour;
class FireDamage;
class HeatGlow;
class LivingBehaviour;
class LumbagableObject;
class MassiveSoundFix;
class ModularObject;
class ObjectMediator;
class Pin;
class SharpConnector;
class StoredData;
class WeaponBehaviour;
class WireBehaviour;

// The component of every spawnable object: its identity for the rest of the game (origin,
// material, companions), its collision sounds, how pushes act on it, its context entries,
// the cables and pins on it, its layer and its temperature.
class PhysicalBehaviour : public engine::Behaviour {
 public:
  using OnEvent = engine::BoundEvent;

  // Seconds of game time below the speed threshold before detection goes back to discrete.
  static constexpr float discreteReturnDelay = 0.5f;
  // Presses on objects within this many real seconds open the context menu.
  static constexpr double kDoublePressWindow = 0.22;
  static constexpr int32_t kContextButtonSiblingIndex = 30;

  // Identity and origin
  int32_t itemID = -1;
  bool isMod = false;
  std::string modFileName;
  std::string modUuid;
  MaterialType materialType = MaterialType::Other;

  // Companions
  engine::Ref<WeaponBehaviour> weaponBehaviour;
  engine::Ref<ModularObject> modularObject;
  engine::Ref<engine::Rigidbody2D> rb;
  // Collision detection goes continuous while the body is this fast (see
  // SwitchDetectionWithSpeed); both are read when the object starts and when it is enabled.
  bool isDynamicDetection = true;
  float velocityThreshold = 150.0f;
  engine::Ref<ObjectMediator> objectMediator;
  engine::Ref<StoredData> storedData;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<LivingBehaviour> living;
  engine::Ref<DestructionBehaviour> destruction;
  engine::Ref<FireDamage> fireDamage;
  engine::Ref<SharpConnector> sharpConnector;
  engine::Ref<LumbagableObject> lumbagableBehaviour;
  std::vector<engine::Ref<ClothBehaviour>> wearedClothes;
  engine::Ref<AffectedTexture> affectedTexture;
  engine::Ref<BombBehaviour> bombBehaviour;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  // State kept for tools
  engine::Color savedColor = engine::Color::clear();
  engine::Vec3 savedScale;
  float startAngularDrag = 0.0f;
  int32_t startPhysicLayer = 0;
  int32_t savedPhysicLayer = 0;
  float startGravityScale = 0.0f;
  float startDrag = 0.0f;
  engine::Ref<engine::Transform> parent;
  bool isDragged = false;
  bool isWiresDisabled = false;
  bool isResizeIgnored = false;

  // Events and switches
  OnEvent onDrag;
  OnEvent onDragEnded;
  OnEvent onFlip;
  OnEvent onResized;
  bool onlyEventCallOnFlip = false;
  bool isDebris = false;
  bool clearParentOnSpawn = false;
  float physicalDamageMultiplier = 1.0f;
  // At least 1; a template's 0 is read as 1 with a warning at creation.
  int32_t pushDivide = 1;
  int32_t pushMultiply = 1;
  int32_t nearExplosiveMultiplier = 1;
  engine::Ref<engine::Transform> tr;
  engine::Ref<engine::GameObject> hitParticle;
  bool setHitParticleAsChild = false;
  std::vector<engine::AudioClip::Ptr> hitSounds;
  float velocityMagnitudeToPlay = 50.0f;
  std::vector<engine::AudioClip::Ptr> collisionAudioClips;
  engine::Ref<MassiveSoundFix> massiveSoundFix;
  float floatage = 1.0f;
  bool isSumberged = false;
  bool disableInsteadDestroy = false;
  bool isCanBeFlipped = true;
  bool affectedByLava = false;
  bool affectedBySlice = false;
  bool autoRemoveBiggerZone = false;
  bool isClearable = true;
  int32_t rotationAddition = 0;
  engine::Ref<PhysicalBehaviour> mainObject;
  bool isSelectable = true;

  // Heat: degrees Celsius; cooling closes this fraction of the gap to ambient per
  // second in air, before the material and water factors.
  float temperature = 20.0f;
  float coolingRate = 0.08f;
  bool isHeatRegistered = false;
  std::shared_ptr<HeatGlow> heatGlow;

  std::vector<engine::Ref<WireBehaviour>> connectedWires;
  std::vector<engine::Ref<engine::DistanceJoint2D>> connectedDistanceJoints;
  std::vector<engine::Ref<engine::SpringJoint2D>> connectedSpringJoints;
  std::vector<engine::Ref<Pin>> connectedPins;
  std::vector<StartButtons> contextButtons;
  engine::Ref<engine::GameObject> waterBubbles;

  // What a fire particle heats toward, and how well.
  static constexpr float FireParticleTemperature = 800.0f;
  static constexpr float FireParticleConductance = 0.7f;
  // The share of the gap to the flame temperature a burning object closes per second.
  static constexpr float BurningHeatRate = 0.5f;
  static constexpr float SubmergedCoolingMultiplier = 10.0f;
  static constexpr float HeatConductance = 1.2f;
  // Shared by every conduction step, one at a time, so a tick allocates nothing.
  static inline std::vector<engine::Collider2D*> heatContactBuffer;
  static inline engine::ContactFilter2D heatContactFilter;

  PhysicalBehaviour();
  // Out of line: the companions are only declared here.
  PhysicalBehaviour(const PhysicalBehaviour& other);
  PhysicalBehaviour& operator=(const PhysicalBehaviour& other);
  ~PhysicalBehaviour() override;

  static void Reflect(engine::ComponentType& t);

  // Finds the object's bomb for `bombBehaviour` as it wakes. Bombs belong to items/weapons,
  // above core: BombBehaviour.cpp fills this when bombs are linked in; unfilled, no object
  // has one.
  static std::function<engine::Ref<BombBehaviour>(PhysicalBehaviour&)>& BombFinder();

  void GetOwnColliders(std::vector<engine::Collider2D*>& result) const;
  void SetCollisionLayer(int32_t layer);
  void ContextClick();
  void Push(float force, engine::Vec2 direction);
  void MakeSound(const engine::AudioClip::Ptr& clip);
  void Flip();
  void SetContextButtons();
  void SetWiresActive(bool value);
  void Destroy();
  void LoadProperties(const SinglePropertyData& data, const std::string& version);
  // Whether its speed has put the body in continuous detection.
  bool isContinuous() const;

  // Heat
  float ThermalConductivity() const;
  float HeatCapacity() const;
  float AirCoolingMultiplier() const;
  void AddHeat(float amount);
  // Never heats the object above `sourceTemperature`.
  void HeatTowards(float sourceTemperature, float conductance, float deltaTime);
  void HeatTransferTick(float deltaTime);
  void CoolDownTick(float deltaTime);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnParticleCollision(engine::GameObject* other) override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CacheCompanions();
  void KeepStartValues();
  void SwitchDetectionWithSpeed();
  void RemoveModularObjectWhenAllOff();
  engine::Routine ResetClicksAfterWindow();
  engine::Routine DeactivateAtEndOfFrame();
  void RejoinHeatList();
  void BurnSkinAt(PhysicalBehaviour* part, engine::Collider2D* collider, float deltaTime);
  void CheckIgnition();
  void UpdateHeatGlow();
};

}  // namespace game
