/*
 * Ties the gun to whatever its ray hits, using a distance joint created for each shot. Shoot
 * alternates between two outcomes: with no connection it casts a ray and passes the first
 * acceptable hit to HookTo, and with one it calls ResetHook. HookTo builds the joint, moves the
 * hook and sets isConnected last; Update then keeps the rope's start at the barrel and releases
 * the hook when the target disappears. ResetHook undoes all of this and brings the hook back to
 * the gun.
 */
#include "game/items/weapons/HookGunBehaviour.h"

#include "engine/base/Mathf.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/LaunchSteps.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/WoundBehaviour.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

void HookGunBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &HookGunBehaviour::Interact);
  t.Op("Shoot", &HookGunBehaviour::Shoot);
}

void HookGunBehaviour::Awake() {
  _transform = transform();
  // Entry 0 is the gun's end of the rope, and entry 1 is the hooked point, filled by HookTo and
  // cleared by ResetHook. The list must already have room for both.
  if (ropeBehaviour) ropeBehaviour->lineRendererPoints[0] = lineStartPoint;
  if (hook) startHookPosition = hook->localPosition();
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

engine::Routine HookGunBehaviour::Cooldown() {
  isCooldown = true;
  co_await engine::wait::Seconds(cooldownTime);
  isCooldown = false;
}

void HookGunBehaviour::Shoot() {
  if (isCooldown) return;
  // The cooldown starts before the outcome is known, so a release or a miss costs as much time as
  // a hit.
  StartCoroutine(Cooldown());
  if (isConnected) {
    ResetHook();
    return;
  }
  engine::Transform* from = barrel ? barrel.get() : transform();
  // The rounded x scale gives the direction: a gun mirrored with -1 shoots against its own right
  // axis.
  float side = static_cast<float>(engine::Mathf::RoundToInt(transform()->localScale().x));
  for (const engine::RaycastHit2D& hit :
       engine::Physics2D::RaycastAll(Vec2(from->position()), transform()->right() * side, static_cast<float>(distance))) {
    // Triggers, objects on the ignored layer and the gun itself are passed over, so the ray goes
    // on to what lies behind them.
    if (!hit.collider || hit.collider->isTrigger()) continue;
    engine::GameObject* object = hit.collider->gameObject();
    if (object->layer() == WeaponBehaviour::kIgnoredLayer || object == gameObject()) continue;
    HookTo(hit);
    return;
  }
}

void HookGunBehaviour::HookTo(const engine::RaycastHit2D& hit) {
  launch::PlayRandom(audioSource.get(), interactSounds);
  engine::Transform* from = barrel ? barrel.get() : transform();
  Vec3 start = from->position();
  if (ropeBehaviour && ropeBehaviour->lineRenderer)
    ropeBehaviour->lineRenderer->SetPositions(std::vector<Vec3>{start, start});
  engine::GameObject* object = hit.collider->gameObject();
  auto* joint = gameObject()->AddComponent<engine::DistanceJoint2D>();
  // Jointed bodies would otherwise pass through each other; this keeps the gun and its target
  // colliding.
  joint->SetEnableCollision(true);
  joint->SetAnchor(Vec2(transform()->InverseTransformPoint(start)));
  joint->SetAutoConfigureConnectedAnchor(false);
  joint->SetAutoConfigureDistance(false);
  joint->SetMaxDistanceOnly(true);
  // The rope is as long as the gap at the moment of the hit: from (0, 0) to (3, 4) it is 5. As
  // only the maximum is enforced, the two may come closer but not drift further apart.
  joint->SetDistance((Vec2(start) - hit.point).magnitude());
  if (auto* body = object->GetComponent<engine::Rigidbody2D>()) {
    joint->SetConnectedBody(body);
    // With a connected body the anchor is in that body's local space, so the world hit point is
    // converted. Without one, the branch below uses the world point directly.
    joint->SetConnectedAnchor(Vec2(object->transform()->InverseTransformPoint({hit.point.x, hit.point.y, 0})));
    if (hook) hook->SetParent(object->transform(), true);
  } else {
    joint->SetConnectedAnchor(hit.point);
    // The hook leaves the gun's hierarchy, or it would be carried along when the gun moves.
    if (hook) hook->SetParent(nullptr, true);
  }
  distanceJoint = joint;
  if (ropeBehaviour) ropeBehaviour->distanceJoint = joint;
  connectingObject = object;
  // As a child of the target, the point follows its movement and is destroyed with it, which
  // Update notices.
  engine::GameObject* point = engine::GameObject::Create("Hook point", object->transform());
  point->transform()->SetPosition({hit.point.x, hit.point.y, 0});
  connectingPoint = point->transform();
  if (hook) hook->SetPosition({hit.point.x, hit.point.y, 0});
  if (barrel) barrel->gameObject()->SetActive(true);
  if (ropeBehaviour) ropeBehaviour->lineRendererPoints[1] = connectingPoint;
  Mark(hit);
  isConnected = true;
}

void HookGunBehaviour::Mark(const engine::RaycastHit2D& hit) {
  auto* body = hit.collider->GetComponent<PhysicalBehaviour>();
  if (!body) return;
  if (body->hitParticle)
    engine::Instantiate(body->hitParticle.get(), {hit.point.x, hit.point.y, 0},
                        engine::Quaternion::LookRotation({hit.normal.x, hit.normal.y, 0}, {0, 1, 0}));
  LivingBehaviour* living = body->living.get();
  if (living && living->woundBehaviour)
    living->woundBehaviour->CreateWound(hit.point, {3, 3}, WoundType::Wound, false, nullptr, 0.2f, 0.55f, 1);
}

// A hooked object that is removed or switched off lets the gun go.
void HookGunBehaviour::Update() {
  if (!isConnected) return;
  // The object is tested as well as the point, because an object that is only switched off still
  // exists.
  if (!connectingPoint || !connectingObject || !connectingObject->activeInHierarchy()) {
    ResetHook();
    return;
  }
  if (ropeBehaviour && ropeBehaviour->lineRenderer && ropeBehaviour->lineRenderer->positionCount() > 0) {
    engine::Transform* from = barrel ? barrel.get() : transform();
    ropeBehaviour->lineRenderer->SetPosition(0, from->position());
  }
}

void HookGunBehaviour::ResetHook() {
  isConnected = false;
  if (barrel) barrel->gameObject()->SetActive(false);
  if (distanceJoint) engine::Object::Destroy(distanceJoint.get());
  distanceJoint = nullptr;
  connectingObject = nullptr;
  if (connectingPoint) engine::Object::Destroy(connectingPoint->gameObject());
  connectingPoint = nullptr;
  if (ropeBehaviour) ropeBehaviour->lineRendererPoints[1] = nullptr;
  // The hook may have been parented to the target and destroyed with it. A new one is then made
  // from the prefab, and without a prefab the gun stays without a hook.
  if (!hook) InitializeHook();
  if (!hook) return;
  // The parent is set first, as the position and angles restored below are relative to the gun.
  if (hook->parent() != transform()) hook->SetParent(transform(), false);
  hook->SetLocalPosition(startHookPosition);
  hook->SetEulerAngles({0, 0, 0});
  hook->SetLocalEulerAngles({0, 0, 0});
}

void HookGunBehaviour::InitializeHook() {
  if (!hookPrefab) return;
  engine::GameObject* fresh = engine::Instantiate(hookPrefab.get(), transform());
  hook = fresh ? fresh->transform() : nullptr;
}

void HookGunBehaviour::OnDestroy() {
  // A hook that is out belongs to the target or to no parent, so it would outlive the gun. A
  // stowed one is the gun's child and goes with it.
  if (hook && hook->parent() != transform()) engine::Object::Destroy(hook->gameObject());
}

}  // namespace game
