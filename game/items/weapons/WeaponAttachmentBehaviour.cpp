/*
 * Mounts an item on the firearm it bumps into and holds it on its slot. A collision passes the
 * item to the weapon's SetAttachment, which sets isAttached and attachedTransform; Update then
 * pulls it back to the slot when it drifts. Detaching runs from the weapon too, which calls
 * AttachCooldown and OnDetach here.
 */
#include "game/items/weapons/WeaponAttachmentBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Collision2D.h"

namespace game {

void WeaponAttachmentBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("AttachCooldown", &WeaponAttachmentBehaviour::AttachCooldown);
  t.Op("TryDisableCollider", &WeaponAttachmentBehaviour::TryDisableCollider);
  t.Op("OnDetach", &WeaponAttachmentBehaviour::OnDetach);
}

void WeaponAttachmentBehaviour::Awake() {
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
  if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody2D>();
  // Read before mounting, because SetAttachment puts this scale back after reparenting.
  engine::Vec3 s = transform()->localScale();
  startScale = {s.x, s.y};
}

// A saved attachment comes back free, off the mounted layer.
void WeaponAttachmentBehaviour::Start() {
  if (gameObject()->layer() == WeaponBehaviour::kIgnoredLayer) gameObject()->SetLayer(0);
}

void WeaponAttachmentBehaviour::Update() {
  if (!isAttached || !attachedTransform) return;
  engine::Vec3 slot = attachedTransform->position();
  engine::Vec3 d = transform()->position() - slot;
  // The limit is on the squared distance, so drift under 0.00001 units is left alone.
  if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) return;
  // A hand dragging the item wins over the slot.
  if (physicalBehaviour && physicalBehaviour->isDragged) return;
  if (_rigidbody) {
    _rigidbody->SetVelocity({0, 0});
    _rigidbody->SetAngularVelocity(0);
  }
  transform()->SetLocalEulerAngles({0, 0, 0});
  transform()->SetPosition(slot);
}

void WeaponAttachmentBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // The cooldown keeps a just detached item from remounting while it still touches the weapon.
  if (isAttached || isCooldown || !collision.gameObject) return;
  if (auto* weapon = collision.gameObject->GetComponent<WeaponBehaviour>()) weapon->SetAttachment(this);
}

void WeaponAttachmentBehaviour::SetCollidersEnabled(bool value) {
  for (engine::Collider2D* c : gameObject()->GetComponents<engine::Collider2D>()) c->SetEnabled(value);
}

void WeaponAttachmentBehaviour::TryDisableCollider() {
  if (disableCollider) SetCollidersEnabled(false);
}

void WeaponAttachmentBehaviour::OnDetach() {
  if (disableCollider) SetCollidersEnabled(true);
}

void WeaponAttachmentBehaviour::AttachCooldown() { StartCoroutine(Cooldown()); }

engine::Routine WeaponAttachmentBehaviour::Cooldown() {
  isCooldown = true;
  co_await engine::wait::Seconds(1);
  isCooldown = false;
}

}  // namespace game
