/*
 * Hangs a free weapon in the socket on touch and lets it go on request. A collision parents the
 * weapon at once and links both sides, while JoinWeapon adds the joint after a short delay;
 * DetachWeapon undoes the joint only if it was made. connectedWeapon doubles as the lock on the
 * socket: it stays set after a detach until the delayed RemoveConnectedWeapon clears it, and
 * collisions are ignored meanwhile.
 */
#include "game/living/BackpackBehaviour.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Thing.h"
#include "game/core/Utility.h"
#include "game/living/HeldWeapon.h"

namespace game {

namespace {
// Real seconds before the weapon is joined, so that it has settled in the socket.
constexpr float kJoinDelay = 0.01f;
// Game seconds an emptied socket stays shut, so the weapon just let go does not snap back.
constexpr float kSocketCooldown = 4.0f;

// Casts across from the HeldWeapon side of an object to its component side; a null weapon gives
// null.
engine::GameObject* ObjectOf(HeldWeapon* weapon) {
  auto* component = dynamic_cast<engine::Component*>(weapon);
  return component ? component->gameObject() : nullptr;
}
}  // namespace

BackpackBehaviour::BackpackBehaviour(const BackpackBehaviour& other)
    : Behaviour(other), physicalBehaviour(other.physicalBehaviour), weaponSocket(other.weaponSocket) {}

// Takes over the settings only and leaves this backpack's own weapon, joint and button untouched.
BackpackBehaviour& BackpackBehaviour::operator=(const BackpackBehaviour& other) {
  Behaviour::operator=(other);
  physicalBehaviour = other.physicalBehaviour;
  weaponSocket = other.weaponSocket;
  return *this;
}

void BackpackBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("DetachWeapon", &BackpackBehaviour::DetachWeapon);
  t.Op("RemoveConnectedWeapon", &BackpackBehaviour::RemoveConnectedWeapon);
}

void BackpackBehaviour::Awake() {
  _rigidbody = GetComponent<engine::Rigidbody2D>();
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
}

void BackpackBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (connectedWeapon || !collision.gameObject || !weaponSocket) return;
  auto* weapon = collision.gameObject->GetComponent<HeldWeapon>();
  auto* thing = collision.gameObject->GetComponent<Thing>();
  // A weapon that some hand still holds is not taken.
  if (!weapon || !thing || !thing->hands.empty()) return;
  engine::Transform* item = collision.gameObject->transform();
  if (transform()->localScale().x < 0.0f) Utility::FlipObject(item);
  item->SetParent(weaponSocket.get(), true);
  item->SetLocalPosition({0.0f, 0.0f, 0.0f});
  item->SetLocalRotation(engine::Quaternion::identity());
  if (auto* physical = collision.gameObject->GetComponent<PhysicalBehaviour>()) physical->parent = weaponSocket;
  // connectedBackpack is set further down, before the delay ends, and JoinWeapon relies on it.
  StartCoroutine(JoinWeapon(collision.gameObject->GetComponent<engine::Rigidbody2D>()));
  connectedWeapon = weapon;
  weapon->connectedBackpack = this;
  addedContextButton = StartButtons::OwnEntry("Detach weapon", this, "DetachWeapon");
  if (physicalBehaviour) physicalBehaviour->contextButtons.push_back(addedContextButton);
}

// The weapon hangs half as heavy, so that it does not drag its carrier over.
engine::Routine BackpackBehaviour::JoinWeapon(engine::Ref<engine::Rigidbody2D> weaponBody) {
  co_await engine::wait::SecondsRealtime(kJoinDelay);
  if (!weaponBody) co_return;
  auto* weapon = weaponBody->GetComponent<HeldWeapon>();
  // The weapon may have been let go during the delay; joining it then would tie a free weapon to
  // the backpack and halve its mass.
  if (!weapon || weapon->connectedBackpack.get() != this) co_return;
  // The body is kinematic and at rest while the joint is made, so no leftover motion pulls at it.
  weaponBody->SetBodyType(engine::RigidbodyType2D::Kinematic);
  weaponBody->SetAngularVelocity(0.0f);
  weaponBody->SetVelocity({0.0f, 0.0f});
  weaponBody->SetMass(weaponBody->mass() / 2.0f);
  auto* fixed = weaponBody->gameObject()->AddComponent<engine::FixedJoint2D>();
  fixed->SetConnectedBody(_rigidbody.get());
  fixed->SetDampingRatio(1.0f);
  // Frequency 0 makes the joint rigid instead of springy.
  fixed->SetFrequency(0.0f);
  joint = fixed;
  weaponBody->SetBodyType(engine::RigidbodyType2D::Dynamic);
}

void BackpackBehaviour::DetachWeapon() {
  HeldWeapon* weapon = connectedWeapon.get();
  // Only a joined weapon was made lighter; one let go before its join keeps its mass.
  bool joined = static_cast<bool>(joint);
  // Destroyed immediately, so the joint no longer ties the bodies when the mass and parent change
  // below.
  if (joint) engine::Object::DestroyImmediate(joint.get());
  if (engine::GameObject* item = ObjectOf(weapon)) {
    // Undoes the halving in JoinWeapon: a mass of 4 became 2 and is 4 again.
    if (auto* body = item->GetComponent<engine::Rigidbody2D>(); body && joined) body->SetMass(body->mass() * 2.0f);
    item->transform()->SetParent(nullptr, true);
    if (auto* physical = item->GetComponent<PhysicalBehaviour>()) physical->parent = nullptr;
  }
  if (weapon) weapon->connectedBackpack = nullptr;
  Invoke("RemoveConnectedWeapon", kSocketCooldown);
  if (!physicalBehaviour) return;
  auto& entries = physicalBehaviour->contextButtons;
  if (auto it = std::find(entries.begin(), entries.end(), addedContextButton); it != entries.end()) entries.erase(it);
}

}  // namespace game
