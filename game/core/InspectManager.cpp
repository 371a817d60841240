/*
 * Shows one picked limb in a panel. SetTarget resolves the limb through ILiving, fills in its
 * picture and health range and starts the refresh; Update then keeps the sliders and the blood
 * text current until the tab is closed or the limb or its main part is gone. Health comes from the
 * limb itself, oxygen from the main part and blood from the body.
 */
#include "game/core/InspectManager.h"

#include <cmath>
#include <optional>

#include "engine/object/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/IHumanoid.h"
#include "game/core/ILiving.h"
#include "game/core/RefAs.h"

namespace game {

namespace {
IHumanoid* BodyOf(const engine::Ref<LivingBehaviour>& part) {
  const ILiving* living = RefAs<ILiving>(part);
  return living ? living->Humanoid() : nullptr;
}

// A part outside a body is its own main part.
const engine::Ref<LivingBehaviour>& MainPartOf(const engine::Ref<LivingBehaviour>& part) {
  const IHumanoid* body = BodyOf(part);
  return body && body->MainLiving() ? body->MainLiving() : part;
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
  // An inspector destroyed after a later one took over must not clear the later one's entry.
  if (Instance == this) Instance = nullptr;
}

void InspectManager::SetTarget(LivingBehaviour* livingTarget) {
  engine::Ref<LivingBehaviour> picked = ILiving::RefTo(livingTarget);
  const ILiving* living = RefAs<ILiving>(picked);
  // A part that cannot be resolved leaves the present target and panel as they were.
  if (!living) return;
  auto* renderer = RefAs<engine::Component>(picked)->GetComponent<engine::SpriteRenderer>();
  if (targetImage) targetImage->sprite = renderer ? renderer->sprite : nullptr;
  target = picked;
  targetMainPart = MainPartOf(picked);
  isWorking = true;
  // The range is set only here; Refresh moves the value alone.
  if (healthSlider) healthSlider->SetMaxValue(living->MaxHealth());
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
  // A limb or body destroyed while on show takes the panel down with it.
  if (!target || !targetMainPart) {
    CloseInspectorTab();
    return;
  }
  Refresh();
}

void InspectManager::Refresh() {
  SetIfDifferent(healthSlider.get(), std::nearbyint(RefAs<ILiving>(target)->Health()));  // halves to even
  SetIfDifferent(oxygenSlider.get(), RefAs<ILiving>(targetMainPart)->Oxygen());
  const IHumanoid* body = BodyOf(target);
  std::optional<float> blood = body ? body->BloodFraction() : std::nullopt;
  // Without a body or a blood reading the text keeps what it last showed.
  if (!juiceLevelText || !blood) return;
  // Whole percent, halves away from zero.
  long percent = std::lround(*blood * 100.0f);
  // A fraction of 0.625 gives 62.5 and shows as 63%.
  juiceLevelText->text = juiceLevelLabel + ": " + std::to_string(percent) + "%";
}

}  // namespace game
