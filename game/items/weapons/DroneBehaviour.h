/*
 * Declares the hovering drone: its tuning, its links to body, sounds and claw, and the height
 * state shared by its controls and its physics step. The height exists twice, as the setting in
 * hoverHeight and as the world height in targetY, and the methods that change one during flight
 * update the other. DroneController reads the speeds, the body and the claw from here when it
 * takes over.
 */
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ParameterBehaviour.h"

namespace engine {
class ComponentType;
}

namespace game {

// A forward declaration is enough for the reference below; the full header is included at the end
// for code that uses the claw.
class DroneGrappler;

// A drone that hovers at its set height by its own thrust and keeps itself upright; it
// can be taken under remote control, and may carry a claw.
class DroneBehaviour : public engine::Behaviour {
 public:
  engine::Ref<ParameterBehaviour> parameterBehaviour;
  engine::Ref<DroneGrappler> grappler;
  bool isEnabled = false;
  float horizontalSpeed = 14.5f;
  float verticalSpeed = 11;
  float hoverHeight = 2;
  // Upward push per unit of height still missing; hoverDamping works against vertical speed.
  float hoverForce = 10;
  float hoverDamping = 5;
  bool hasGrappler = true;
  engine::Ref<engine::GameObject> indicator;
  std::vector<engine::Ref<engine::Transform>> clearParents;
  // The next two lists are matched to this one by index.
  std::vector<engine::Ref<engine::Transform>> propellers;
  std::vector<engine::Ref<engine::SpriteRenderer>> propellerRenderers;
  std::vector<bool> reversePropellerDirection;
  float rotationSpeed = 20;
  int32_t frontOrder = 2, backOrder = 0;
  float rotationSpringStrength = 0.5f;
  float rotationDampingStrength = 0.3f;
  engine::AudioClip::Ptr startSound, loopSound, stopSound;
  engine::Ref<engine::AudioSource> cachedAudioSource;
  bool useGlobalHeight = false;
  float targetY = 0;
  engine::Ref<engine::Rigidbody2D> rb;
  // Until this is set, FixedUpdate applies no force, even with the power on.
  bool hasTargetHeight = false;
  float offsetHeight = 0;
  std::vector<engine::Ref<engine::Collider2D>> ignoredColliders;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void Interact();
  void Control();
  void SetHeight(float delta);
  void SetTargetYToCurrentPosition();
  void UpdateHoverHeight();
  void OnControlStart();
  void PlayLoopSound();
  void PlayStopSound(bool checkWorkingState);
  void StopDroneControl();
  bool IsIgnoredCollider(const engine::Collider2D* collider) const;

 private:
  // The parameter, when present, wins over hoverHeight, so changes have to go through SetSetting
  // as well to last.
  float Setting() const { return parameterBehaviour ? parameterBehaviour->_float : hoverHeight; }
  void SetSetting(float value);
  void MeasureGround();
};

}  // namespace game

#include "game/items/weapons/DroneGrappler.h"
