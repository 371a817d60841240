/*
 * Handles the size and the end of a single portion of liquid, and looks up liquid kinds by id.
 * Growth and Extract are called repeatedly with small steps, and both rely on startScale, which
 * ResetScale takes from the portion's size before shrinking it to the minimum.
 */
#include "game/items/devices/LiquidBehaviour.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Templates.h"
#include "game/items/devices/LiquidContainer.h"
#include "game/items/devices/LiquidSource.h"

namespace game {

namespace {
// By template name: a template is built anew after a reset of the object store.
std::map<int32_t, std::string>& Kinds() {
  static std::map<int32_t, std::string> kinds;
  return kinds;
}
// The constant exists so that its initialiser subscribes to the reset event at program start; the
// static count would otherwise outlive a reset.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { LiquidBehaviour::ActiveCount = 0; }, true);
}  // namespace

void LiquidBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Initialize", &LiquidBehaviour::Initialize);
  t.Op("ResetScale", &LiquidBehaviour::ResetScale);
}

void LiquidBehaviour::RegisterKind(int32_t kindId, const std::string& templateName) { Kinds()[kindId] = templateName; }

// Null for an unregistered id, a template that cannot be found, or one without this component.
LiquidBehaviour* LiquidBehaviour::FindKind(int32_t kindId) {
  auto found = Kinds().find(kindId);
  engine::GameObject* prefab = found == Kinds().end() ? nullptr : engine::Templates::Get(found->second);
  return prefab ? prefab->GetComponent<LiquidBehaviour>() : nullptr;
}

engine::Color LiquidBehaviour::color() const {
  return spriteRenderer ? spriteRenderer->color : engine::Color::white();
}

void LiquidBehaviour::SetColor(engine::Color c) {
  if (spriteRenderer) spriteRenderer->color = c;
}

void LiquidBehaviour::ResetScale() {
  engine::Vec3 scale = transform()->localScale();
  // Calling this again on a shrunken portion would record the tiny size as the full one;
  // isInitialized prevents that in Growth and Extract.
  startScale = {std::abs(scale.x), scale.y, scale.z};
  transform()->SetLocalScale({kMinScale, kMinScale, 0});
}

bool LiquidBehaviour::Growth(float speed) {
  if (!isInitialized) {
    isInitialized = true;
    ResetScale();
  }
  engine::Vec3 scale = transform()->localScale();
  // Size is tested before growing, so the last step may overshoot: toward 2.8 in steps of 0.5, six
  // calls reach 3.01 and the seventh returns true.
  if (scale.x >= startScale.x) return true;
  transform()->SetLocalScale({scale.x + speed, scale.y + speed, 0});
  return false;
}

bool LiquidBehaviour::Extract(float speed, std::vector<engine::Ref<LiquidBehaviour>>* containerList) {
  if (!isInitialized) {
    isInitialized = true;
    ResetScale();
  }
  engine::Vec3 scale = transform()->localScale();
  if (scale.x > kMinScale) {
    // The step that reaches the minimum still returns false; removal follows on the next call.
    transform()->SetLocalScale({std::max(scale.x - speed, kMinScale), std::max(scale.y - speed, kMinScale), 0});
    return false;
  }
  if (containerList) std::erase(*containerList, engine::Ref<LiquidBehaviour>(this));
  if (LiquidContainer* container = currentContainer.get()) container->ForgetPortion(*this);
  Destroy(gameObject());
  return true;
}

void LiquidBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (currentContainer || !collision.collider) return;
  if (auto* source = collision.collider->GetComponentInParent<LiquidSource>()) source->InsertLiquid(this);
}

}  // namespace game
