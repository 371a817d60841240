/*
 * Keeps one loaded syringe as a template and instantiates a copy of it per shot, so firing does
 * not use it up. Awake may load a random starting syringe, and a later touch by a syringe replaces
 * the template with the catalogue's object for its item ID. Two timed flags steer this:
 * isShootCooldown limits the rate of fire, and isChangeCooldown blocks reloading for a moment
 * after a reload or a shot.
 */
#include "game/items/weapons/SyringeGunBehaviour.h"

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/ItemLookup.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

void SyringeGunBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &SyringeGunBehaviour::Interact); }

void SyringeGunBehaviour::Awake() {
  if (!startSyringes.empty()) {
    // Range leaves out its upper bound for integers, so the size itself is never drawn as an
    // index.
    SharpBehaviour* start = startSyringes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(startSyringes.size())))].get();
    if (start) {
      if (auto* look = start->GetComponent<engine::SpriteRenderer>(); look && syringePreview) syringePreview->sprite = look->sprite;
      currentSyringe = start->gameObject();
    }
  }
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

engine::Routine SyringeGunBehaviour::ShootCooldown() {
  isShootCooldown = true;
  co_await engine::wait::Seconds(shootCooldown);
  isShootCooldown = false;
}

engine::Routine SyringeGunBehaviour::ChangeCooldown() {
  isChangeCooldown = true;
  co_await engine::wait::Seconds(0.15);
  isChangeCooldown = false;
}

// A syringe that is not in the catalogue empties the gun.
void SyringeGunBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (isChangeCooldown || !collision.gameObject) return;
  auto* syringe = collision.gameObject->GetComponent<SharpBehaviour>();
  if (!syringe || syringe->sharpType != SharpType::Syringe) return;
  StartCoroutine(ChangeCooldown());
  // The sprite and the item ID have to be read before the touched syringe is destroyed below; what
  // stays loaded is the catalogue's object, not the one that touched the gun.
  if (auto* look = syringe->GetComponent<engine::SpriteRenderer>(); look && syringePreview) syringePreview->sprite = look->sprite;
  auto* body = syringe->GetComponent<PhysicalBehaviour>();
  int id = body ? body->itemID : -1;
  currentSyringe = ItemLookup::active ? ItemLookup::active->GetItemById(id) : nullptr;
  engine::Object::Destroy(collision.gameObject);
}

void SyringeGunBehaviour::Interact() {
  if (isShootCooldown || !currentSyringe) return;
  StartCoroutine(ShootCooldown());
  engine::Transform* from = syringePoint ? syringePoint.get() : transform();
  engine::GameObject* shot = engine::Instantiate(currentSyringe.get(), from->position(), engine::Quaternion::identity());
  if (shot) {
    // A gun mirrored by a negative x scale keeps its rotation, so its right axis still points the
    // unmirrored way. The sign s flips both the shot's y scale and the throwing force to match.
    float s = transform()->localScale().x > 0 ? 1.0f : -1.0f;
    engine::Transform* t = shot->transform();
    t->SetLocalScale({t->localScale().x, s * t->localScale().y, 0});
    engine::Vec3 e = transform()->eulerAngles();
    // With the default addition of -90, a gun turned to 30 degrees fires a syringe turned to -60.
    t->SetEulerAngles({e.x, e.y, e.z + syringeAngleAddition});
    if (shot->GetComponent<SharpBehaviour>()) {
      // The shot appears at the gun itself. Without this it could collide with the gun, be pushed
      // off course, and be taken as a new syringe to load.
      if (thisCollider)
        for (engine::Collider2D* c : shot->GetComponents<engine::Collider2D>())
          engine::Physics2D::IgnoreCollision(c, thisCollider.get(), true);
      if (auto* rb = shot->GetComponent<engine::Rigidbody2D>()) rb->AddForce(transform()->right() * s * throwForce);
    }
  }
  if (audioSource && shootSound) audioSource->PlayOneShot(shootSound);
  StartCoroutine(ChangeCooldown());
}

}  // namespace game
