#include "game/living/NitroglycerineSyringe.h"

#include "engine/object/GameObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/EntityConnection.h"
#include "game/living/LivingBehaviour.h"

namespace game {

namespace {
// Bombs sit above living and are only declared here; the parts take nothing but the bomb's
// object, which the engine finds by the handle's id.
engine::GameObject* ObjectOf(const engine::Ref<BombBehaviour>& bomb) {
  auto* component = dynamic_cast<engine::Component*>(engine::Object::FromId(bomb.id()));
  return component ? component->gameObject() : nullptr;
}
}  // namespace

void NitroglycerineSyringe::OnEnable() {
  if (GetComponent<EntityConnection>()) StartCoroutine(Act());
}

// The chain is taken after the first wait, when the handed-over bomb is in place; each
// part is checked again as it comes, since one may be gone by then.
engine::Routine NitroglycerineSyringe::Act() {
  co_await engine::wait::Seconds(0.5f);
  auto* connection = GetComponent<EntityConnection>();
  if (!connection) co_return;
  std::vector<engine::Ref<EntityConnection>> chain;
  for (EntityConnection* next : connection->GetConnectionChain(nullptr))
    if (next != connection) chain.emplace_back(next);
  for (auto& next : chain) {
    co_await engine::wait::Seconds(0.05f);
    // Without a bomb there is nothing to put in place of the hit effect.
    if (!next || !bombProperties) continue;
    if (auto* living = next->GetComponent<LivingBehaviour>()) living->hitParticle = ObjectOf(bombProperties);
  }
}

}  // namespace game
