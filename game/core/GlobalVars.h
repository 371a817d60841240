/*
 * Holds the values and assets that other code reaches through Instance(), such as the material
 * HeatGlow needs for its overlay. Holders register themselves on waking and on being enabled, and
 * the first one keeps the place while it lives.
 */
#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"

namespace game {

// Scene-wide tuning values and shared assets; every game scene places one.
class GlobalVars : public engine::Behaviour {
 public:
  engine::AudioMixerGroup* effectsMixerGroup = nullptr;
  engine::Ref<engine::GameObject> gasSplashPrefab;
  engine::Ref<engine::GameObject> noteSelector;
  engine::Ref<engine::GameObject> boolSocketPrefab;
  engine::Ref<engine::GameObject> numberSocketPrefab;
  float groundLevel = -4.0f;
  std::vector<engine::AudioClip::Ptr> silencedGunSounds;
  engine::AudioClip::Ptr weaponEmptyShotSound;
  bool isMapHasLava = false;
  float electricMaxVoltage = 50.0f;
  float electricShockVoltageThreshold = 3.0f;
  float electricShaderSpeed = 12.0f;
  float electricShaderSpeedPerVolt = 0.08f;
  float electricDamageDivisor = 10.0f;
  float electricSafeVoltage = 100.0f;
  float electricHeatPerVoltSquared = 0.02f;
  std::shared_ptr<engine::Material> electricityMaterial;
  // HeatGlow::Create returns null while this is unset, so the scene's objects get no glow.
  std::shared_ptr<engine::Material> heatGlowMaterial;
  engine::AudioClip::Ptr contactBurnSound;

  // The first live holder; a destroyed one counts as absent.
  static GlobalVars* Instance();

  void Awake() override { TryRegister(); }
  // Lets a holder enabled later take the place once the earlier one is destroyed; while that one
  // lives, the call changes nothing.
  void OnEnable() override { TryRegister(); }

 private:
  void TryRegister();
};

}  // namespace game
