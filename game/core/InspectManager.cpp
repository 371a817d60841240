#include "game/core/InspectManager.h"

#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {
HumanoidBehaviour* BodyOf(const LivingBehaviour* part) {
  return part && part->livingPart ? part->livingPart->humanBeh.get() : nullptr;
}

// A part outside a body is its own main part.
LivingBehaviour* MainPartOf(LivingBehaviour* part) {
  HumanoidBehaviour* body = BodyOf(part);
  return body && body->mainLivingBehaviour ? body->mainLivingBehaviour.get() : part;
}

void SetIfDifferent(engine::Slider* slider, float value) {
  if (slider && slider->value() != value) slider->SetValue(value);
}
}  // namespace

void InspectManager::Reflect(engine::ComponentType& t) {
  t.Op("CloseInspectorTab", &InspectManager::CloseInspectorTab);
}

void InspectManager::Awake() { Instance = this; }

void InspectManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void InspectManager::SetTarget(LivingBehaviour* livingTarget) {
  if (!livingTarget) return;
  auto* renderer = livingTarget->GetComponent<engine::SpriteRenderer>();
  if (targetImage) targetImage->sprite = renderer ? renderer->sprite : nullptr;
  target = livingTarget;
  targetMainPart = MainPartOf(livingTarget);
  isWorking = true;
  if (healthSlider) healthSlider->SetMaxValue(livingTarget->maxHealth);
  if (mainPanel) mainPanel->SetActive(true);
}

void InspectManager::CloseInspectorTab() {
  if (mainPanel) mainPanel->SetActive(false);
  isWorking = false;
  target.reset();
  targetMainPart.reset();
}

void InspectManager::Update() {
  if (!isWorking) return;
  // A part or body destroyed while inspected takes the inspector down with it.
  if (!target || !targetMainPart) {
    CloseInspectorTab();
    return;
  }
  Refresh();
}

void InspectManager::Refresh() {
  SetIfDifferent(healthSlider.get(), std::nearbyint(target->health));  // halves to even
  SetIfDifferent(oxygenSlider.get(), targetMainPart->oxygen);
  HumanoidBehaviour* body = BodyOf(target.get());
  if (!juiceLevelText || !body || !body->bleedingSystem) return;
  // Whole percent, halves away from zero.
  long percent = std::lround(body->bleedingSystem->BloodFraction() * 100.0f);
  juiceLevelText->text = juiceLevelLabel + ": " + std::to_string(percent) + "%";
}

}  // namespace game
