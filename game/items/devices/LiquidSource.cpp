/*
 * Holds an amount of liquid that is drained and filled in small steps, and takes in liquids whose
 * effects it passes to its own object. For a living object, Pull and Push can change the body's
 * blood or health too. Both return true to report a limit: nothing left, or full. InsertLiquid
 * doesn't touch the amount: it checks two kinds of waiting time, then lets ApplyEffects hand over
 * the effects.
 */
#include "game/items/devices/LiquidSource.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "game/core/Utility.h"
#include "game/items/devices/LiquidBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/SharpConnector.h"
#include "game/living/WoundBehaviour.h"

namespace game {

void LiquidSource::Reflect(engine::ComponentType& t) {
  t.Op("DetectLiving", &LiquidSource::DetectLiving);
}

void LiquidSource::Start() {
  physicalBehaviour = GetComponent<PhysicalBehaviour>();
  if (!physicalBehaviour || sourceType != SourceType::Living) return;
  DetectLiving();
  if (!generateLiquid || !livingSource) return;
  if (WoundBehaviour* wounds = livingSource->woundBehaviour.get()) livingColor = wounds->woundColor;
}

void LiquidSource::DetectLiving() {
  auto* living = GetComponent<LivingBehaviour>();
  if (!living) {
    engine::Log::Error("Living source is missing! \n Changing source type");
    sourceType = SourceType::Other;
    return;
  }
  livingSource = living;
  fluidUnits = living->health;
  LivingPart* part = living->livingPart.get();
  HumanoidBehaviour* body = part ? part->humanBeh.get() : nullptr;
  if (body && body->bleedingSystem) bleedingSystem = body->bleedingSystem;
}

bool LiquidSource::Pull(float speed) {
  LivingBehaviour* living = sourceType == SourceType::Living ? livingSource.get() : nullptr;
  if (living && bleedingSystem) {
    // The blood is tested before draining, so the call that takes the last of it still returns
    // false and the next one reports it empty.
    if (bleedingSystem->BloodAmount() <= 0) return true;
    bleedingSystem->DrainBlood(speed * BloodTransferMultiplier);
    fluidUnits = bleedingSystem->BloodAmount();
    return false;
  }
  // Without a bleeding system the speed is taken from health and, further down, from fluidUnits as
  // well, which DetectLiving set to the health value.
  if (living) {
    if (living->health <= 0) return true;
    living->health -= speed;
    living->HandleLivingState();
  }
  // A negative amount is left as it is and not reported as empty.
  if (fluidUnits < 0) return false;
  fluidUnits -= speed;
  // With 5 units and a speed of 9 the result is -4, which becomes 0 and returns true.
  if (fluidUnits < 0) {
    fluidUnits = 0;
    return true;
  }
  return false;
}

bool LiquidSource::Push(float speed) {
  if (fluidUnits < capacity) fluidUnits += speed;
  LiquidBehaviour* own = liquid.get();
  if (own && own->isBlood && livingSource) {
    if (bleedingSystem) {
      bleedingSystem->AddBlood(speed * BloodTransferMultiplier);
      fluidUnits = bleedingSystem->BloodAmount();
    } else if (livingSource->health < livingSource->maxHealth) {
      livingSource->health += speed;
      livingSource->HandleLivingState();
    }
  }
  if (fluidUnits > capacity) {
    fluidUnits = capacity;
    return true;
  }
  return false;
}

void LiquidSource::InsertLiquid(LiquidBehaviour* received) {
  if (insertCooldown || !received) return;
  // The short wait starts for any liquid, even one refused below because its own id is still
  // waiting.
  insertCooldown = true;
  StartCoroutine(InsertCooldown());
  if (std::find(cooldownLiquids.begin(), cooldownLiquids.end(), received->id) != cooldownLiquids.end()) return;
  if (received->effectCooldownTime > 0) {
    cooldownLiquids.push_back(received->id);
    StartCoroutine(LiquidCooldown(received->id, static_cast<float>(received->effectCooldownTime)));
  } else if (received->effectCooldownTime < 0) {
    // A negative time adds the id without a coroutine to take it out again, so that liquid acts
    // once.
    cooldownLiquids.push_back(received->id);
  }
  // ApplyEffects uses the PhysicalBehaviour without a test of its own, so it must be checked here.
  if (!isLiquidAffects || received->behaviours.empty() || !GetComponent<PhysicalBehaviour>()) return;
  ApplyEffects(*received);
}

// Each effect is handed over as a new component with the liquid's settings, the way a
// needle hands over its contents; a recipe's effect reaches one object once.
void LiquidSource::ApplyEffects(const LiquidBehaviour& received) {
  auto* physical = GetComponent<PhysicalBehaviour>();
  SharpConnector* connector = physical->sharpConnector.get();
  for (const auto& effect : received.behaviours) {
    if (!effect) continue;
    engine::Component* copy = Utility::CopyComponent(effect.get(), gameObject());
    if (copy && connector && effect->type()) connector->activeSyringes.push_back(effect->type()->name);
  }
  for (const auto& secret : received.secretBehaviours) {
    if (!secret || !secret->type()) continue;
    const std::string& name = secret->type()->name;
    if (std::find(injectedSecretBehaviours.begin(), injectedSecretBehaviours.end(), name) !=
        injectedSecretBehaviours.end())
      continue;
    // Effects are told apart by type name, so two recipes with the same effect type count as one
    // here.
    injectedSecretBehaviours.push_back(name);
    Utility::CopyComponent(secret.get(), gameObject());
  }
}

void LiquidSource::RemoveUnits(float count) { fluidUnits = std::max(0.0f, fluidUnits - count); }

engine::Routine LiquidSource::InsertCooldown() {
  co_await engine::wait::Seconds(kInsertCooldown);
  insertCooldown = false;
}

engine::Routine LiquidSource::LiquidCooldown(int32_t liquidId, float seconds) {
  co_await engine::wait::Seconds(seconds);
  // The id is searched for after the wait, since other liquids may have been added or removed
  // meanwhile and a position saved earlier could be stale.
  auto found = std::find(cooldownLiquids.begin(), cooldownLiquids.end(), liquidId);
  if (found != cooldownLiquids.end()) cooldownLiquids.erase(found);
}

}  // namespace game
