/*
 * Launches a set number of rockets one after another from randomly picked points. Interact closes
 * the isEnabled latch and starts the Salvo coroutine, which calls Launch once per rocket and then
 * removes the box's bomb component. Nothing here reopens the latch, so later calls to Interact do
 * nothing.
 */
#include "game/items/weapons/FireworkBoxBehaviour.h"

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/Physics2D.h"
#include "game/items/weapons/FireworkBehaviour.h"

namespace game {

void FireworkBoxBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &FireworkBoxBehaviour::Interact); }

void FireworkBoxBehaviour::Awake() {
  if (!thisCollider) thisCollider = GetComponent<engine::Collider2D>();
}

void FireworkBoxBehaviour::Interact() {
  if (isEnabled || firePoints.empty()) return;
  isEnabled = true;
  StartCoroutine(Salvo());
}

engine::Routine FireworkBoxBehaviour::Salvo() {
  for (int i = 0; i < fireworkAmount; ++i) {
    // The wait precedes the launch: with fireRate 0.5 and three rockets, they leave about 0.5, 1.0
    // and 1.5 seconds after Interact.
    co_await engine::wait::Seconds(fireRate);
    Launch();
  }
  // An empty box no longer explodes.
  if (bombBehaviour) engine::Object::Destroy(bombBehaviour.get());
  else if (auto* own = GetComponent<BombBehaviour>()) engine::Object::Destroy(own);
}

void FireworkBoxBehaviour::Launch() {
  if (!fireworkPrefab) return;
  // The upper bound is exclusive, so the index stays inside the list. Interact has already refused
  // an empty one.
  engine::Transform* point = firePoints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(firePoints.size())))].get();
  engine::Vec3 at = point ? point->position() : transform()->position();
  engine::GameObject* rocket = engine::Instantiate(fireworkPrefab.get(), at, transform()->rotation());
  if (!rocket) return;
  // The rocket may appear inside the box, so contact between the two is switched off before it is
  // fired.
  if (auto* rocketCollider = rocket->GetComponent<engine::Collider2D>(); rocketCollider && thisCollider)
    engine::Physics2D::IgnoreCollision(rocketCollider, thisCollider.get());
  if (auto* firework = rocket->GetComponent<FireworkBehaviour>(); firework && !firework->isEnabled) firework->Fire();
}

}  // namespace game
