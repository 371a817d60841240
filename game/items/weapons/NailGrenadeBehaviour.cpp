/*
 * Runs a fuse once and then scatters nails as separate objects. Activate shows the indicator and
 * starts the Fuse coroutine, which waits and calls Explode. Explode takes the position once, so
 * that the nails, the particles and the sound share one centre, and finally destroys the grenade.
 */
#include "game/items/weapons/NailGrenadeBehaviour.h"

#include <cmath>

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/ActionManager.h"
#include "game/items/weapons/BlastEffects.h"

namespace game {

using engine::Random;
using engine::Vec3;

namespace {

// Draws points in a cube until one falls inside the sphere, which keeps the spread even: (0.5,
// 0.5, 0.5) gives 0.75 and is kept, (0.9, 0.9, 0) gives 1.62 and is drawn again.
Vec3 InsideUnitSphere() {
  for (;;) {
    Vec3 p{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
  }
}

}  // namespace

void NailGrenadeBehaviour::Reflect(engine::ComponentType& t) { t.Op("Activate", &NailGrenadeBehaviour::Activate); }

void NailGrenadeBehaviour::Start() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  // A grenade with a negative x scale gets its indicator's x scale negated once, here at the
  // start.
  if (!indicator || transform()->localScale().x >= 0) return;
  Vec3 s = indicator->localScale();
  indicator->SetLocalScale({-s.x, s.y, s.z});
}

void NailGrenadeBehaviour::Activate() {
  // The flag stays set, so only one fuse can ever run.
  if (isActivated) return;
  isActivated = true;
  if (indicator) indicator->gameObject()->SetActive(true);
  StartCoroutine(Fuse());
  if (audioSource && activationSound) audioSource->PlayOneShot(activationSound);
}

engine::Routine NailGrenadeBehaviour::Fuse() {
  co_await engine::wait::Seconds(timeToExplosion);
  Explode();
}

void NailGrenadeBehaviour::Explode() {
  Vec3 at = transform()->position();
  for (int32_t i = 0; i <= nailsCount; ++i) SprayNail(at);
  blast::SpawnActive(particlePrefab.get(), at, engine::Quaternion::identity());
  blast::PlaySound(explosionSound, at);
  engine::Object::Destroy(gameObject());
}

void NailGrenadeBehaviour::SprayNail(Vec3 centre) {
  if (!nail) return;
  // Whole degrees, from a little below the right horizontal over the top to a little below the
  // left one.
  float angle = static_cast<float>(Random::Range(-20, 200));
  engine::GameObject* copy =
      engine::Instantiate(nail.get(), centre + InsideUnitSphere(), engine::Quaternion::Euler(0, 0, angle));
  if (!copy) return;
  // Comes before the rigidbody check, so a nail that can't be pushed is still added.
  ActionManager::AddObject(copy);
  auto* rb = copy->GetComponent<engine::Rigidbody2D>();
  if (!rb) return;
  // The nail flies along its own right axis, so the angle above is also its heading: 90 sends it
  // straight up.
  rb->AddForce(copy->transform()->right() * Random::Range(force[0], force[1]), engine::ForceMode2D::Impulse);
}

}  // namespace game
