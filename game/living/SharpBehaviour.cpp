/*
 * Turns a fast enough blade contact into a slider joint with the struck part, then applies sound,
 * wound, damage and needle effect. A collision gathers candidate colliders, by a ray from the edge
 * or an overlap of the whole blade, and the first suitable part is stabbed. The joint list lets
 * all stabs be locked or freed together, while the list of connected bodies keeps a part from
 * being joined twice. StopConnection takes a stab back out of both lists; with delayed removal on,
 * the blade and the part collide again only after DelayedRemoveIgnore.
 */
#include "game/living/SharpBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/core/DecalReceiver.h"
#include "game/core/LumbagableObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Thing.h"
#include "game/core/Utility.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/WoundBehaviour.h"
#include "game/core/PlayerDrag.h"

namespace game {

using engine::Random;
using engine::Vec2;

namespace {

constexpr float kDegrees = 57.29578f;

template <typename List, typename T>
bool Contains(const List& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [item](const auto& r) { return r.get() == item; });
}

std::vector<engine::Collider2D*> CollidersOf(engine::GameObject* go) { return go->GetComponents<engine::Collider2D>(); }

}  // namespace

// Both methods are registered under a string name, so renaming one must leave its string as
// callers by name know it.
void SharpBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("DelayedRemoveIgnore", &SharpBehaviour::DelayedRemoveIgnore);
  t.Op("FixSlider", &SharpBehaviour::FixSlider);
}

void SharpBehaviour::Awake() {
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
  tr = transform();
  CacheBladeShape();
  // A snapshot: a collider added to the object later is not in this list, and ChooseTarget does
  // not skip it.
  for (engine::Collider2D* c : CollidersOf(gameObject())) selfColliders.push_back(c);
}

// At most one of the two casts succeeds. With another shape, or no blade, both stay null and the
// whole-blade overlap finds nothing. Must run again whenever bladeCollider changes.
void SharpBehaviour::CacheBladeShape() {
  _bladeBox = dynamic_cast<engine::BoxCollider2D*>(bladeCollider.get());
  _bladeCircle = dynamic_cast<engine::CircleCollider2D*>(bladeCollider.get());
}

void SharpBehaviour::Start() {
  // The physical body's source wins over one assigned here; the object's own component is the last
  // resort.
  if (physicalBehaviour && physicalBehaviour->audioSource) audioSource = physicalBehaviour->audioSource;
  else if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  if (!decalReceiver) return;
  if (auto* look = GetComponent<engine::SpriteRenderer>()) {
    decalReceiver->UpdateSpriteMask(look->sprite);
    decalReceiver->SetSpriteRenderer(look);
  }
}

// At rotation 0 and stab angle 0 the blade points up, at 90 degrees. A stab angle of 30 gives 120
// degrees, and a mirrored object (negative x scale) gives 60, its mirror image. In whole-collider
// mode a mirrored object's direction is reversed as well.
Vec2 SharpBehaviour::GetStabDirection() const {
  float side = transform()->localScale().x > 0 ? 1.0f : -1.0f;
  float theta = (transform()->eulerAngles().z + stabAngle * side + 90) / kDegrees;
  Vec2 d{std::cos(theta), std::sin(theta)};
  if (checkWholeCollider) d = d * side;
  return d.normalized();
}

Vec2 SharpBehaviour::GetBladeEdgePosition() const {
  if (!bladeCollider) return Vec2(transform()->position());
  engine::Bounds b = bladeCollider->bounds();
  Vec2 d = GetStabDirection();
  // With centre (2, 1), extents (0.1, 0.5) and direction (0, 1) the edge is (2, 1.5). For a
  // slanted direction the point lies on the ellipse inside the bounds, not on their border.
  return {b.center.x + b.extents.x * d.x, b.center.y + b.extents.y * d.y};
}

std::vector<engine::Collider2D*> SharpBehaviour::OverlapWholeBlade() const {
  if (!bladeCollider) return {};
  engine::Transform* t = transform();
  engine::Vec3 s = t->lossyScale();
  Vec2 offset = bladeCollider->offset();
  // The collider's offset is local, so it is scaled and then turned before it is added to the
  // position.
  engine::Vec3 turned = t->rotation() * engine::Vec3{s.x * offset.x, s.y * offset.y, 0};
  Vec2 centre = Vec2(t->position()) + Vec2(turned);
  if (_bladeBox) {
    Vec2 size = _bladeBox->size();
    // Mirrored scales are negative, hence the absolute values. The margin counts on both sides:
    // width 1 at scale 2 with margin 0.05 gives 2.1.
    Vec2 probe{std::fabs(s.x) * size.x + 2 * wholeBladeMargin.x, std::fabs(s.y) * size.y + 2 * wholeBladeMargin.y};
    return engine::Physics2D::OverlapBoxAll(centre, probe, t->eulerAngles().z);
  }
  if (_bladeCircle) {
    // A circle stays round under uneven scale, so the larger axis sets its radius.
    float r = std::max(std::fabs(s.x), std::fabs(s.y)) * _bladeCircle->radius() + wholeBladeMargin.x;
    return engine::Physics2D::OverlapCircleAll(centre, r);
  }
  return {};
}

std::vector<engine::Collider2D*> SharpBehaviour::Candidates() const {
  if (checkWholeCollider) return OverlapWholeBlade();
  std::vector<engine::Collider2D*> out;
  for (const engine::RaycastHit2D& hit :
       engine::Physics2D::RaycastAll(GetBladeEdgePosition(), GetStabDirection(), stabCheckDistance))
    if (hit.collider) out.push_back(hit.collider);
  return out;
}

// A blade never stabs the body that holds it, whatever else lies further along.
PhysicalBehaviour* SharpBehaviour::ChooseTarget(const std::vector<engine::Collider2D*>& candidates, float speed) const {
  // The order of candidates decides. A part of the holder ends the search, while an unsuitable
  // collider is only passed over; a suitable part is returned before later candidates are looked
  // at.
  for (engine::Collider2D* c : candidates) {
    // Any collider of the holder's parts counts, its stab trigger as much as its body.
    if (connectedHumanoid && Contains(connectedHumanoid->bodyParts, c)) return nullptr;
    if (auto* holderPart = c->GetComponent<LivingPart>(); connectedHumanoid && holderPart &&
                                                          holderPart->humanBeh.get() == connectedHumanoid.get())
      return nullptr;
    if (Contains(selfColliders, c)) continue;
    auto* part = c->GetComponent<PhysicalBehaviour>();
    if (!part || !part->sharpConnector) continue;
    if (auto* soft = c->GetComponent<LumbagableObject>(); soft && soft->sharpnessProof) continue;
    // The threshold itself is enough speed. A part already joined is skipped, so a blade lying in
    // it can still go on into the next one.
    if (speed >= sharpThreshold && !Contains(connectedBodies, part)) return part;
  }
  return nullptr;
}

void SharpBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // otherCollider is this object's side of the contact, so a blow with the handle does not stab.
  if (!enabled() || !bladeCollider || collision.otherCollider != bladeCollider.get()) return;
  PhysicalBehaviour* part = ChooseTarget(Candidates(), collision.relativeVelocity.magnitude());
  if (!part) return;
  // A joint to a body that goes at the end of this frame would hold on to nothing.
  if (part->gameObject()->IsDestroyRequested() || !part->rb) {
    engine::Log::Warning("[SharpBehaviour] " + gameObject()->name + " does not stab " + part->gameObject()->name +
                         ": the part is being destroyed");
    return;
  }
  Stab(part, collision);
}

void SharpBehaviour::Stab(PhysicalBehaviour* part, const engine::Collision2D& collision) {
  Vec2 from = sharp ? Vec2(sharp->position()) : Vec2(transform()->position());
  // The wound goes on the struck collider's surface, at the point nearest the tip, or nearest the
  // object's position if no tip is set.
  Vec2 at = collision.collider ? engine::Physics2D::ClosestPoint(from, collision.collider) : from;
  CreateJoint(part);
  PlayStabSound(part);
  LivingBehaviour* living = part->living.get();
  if (bladeExitTrigger) bladeExitTrigger->InitializeConnected(living, damageRadius);
  // Things without a LivingBehaviour can still be pierced: they get the joint and the sound, but
  // no wound or damage.
  if (!living) return;
  if (createWound) Wound(part, at);
  if (instantKill) KillInstantly(part);
  living->Damage(static_cast<float>(Random::Range(damage)), true, true, true, 1);
  if (sharpType == SharpType::Syringe && syringeBehaviour && !stucked) HandOverEffect(part);
}

void SharpBehaviour::PlayStabSound(PhysicalBehaviour* part) {
  // stabSound also acts as the switch: without it even a part's custom sound stays silent.
  if (!stabSound || soundCooldown) return;
  SharpConnector* connector = part->sharpConnector.get();
  const engine::AudioClip::Ptr& clip = connector && connector->useCustomSound ? connector->GetCustomSound() : stabSound;
  if (clip && audioSource) audioSource->PlayOneShot(clip);
  StartCoroutine(SoundCooldown());
}

engine::Routine SharpBehaviour::SoundCooldown() {
  soundCooldown = true;
  co_await engine::wait::Seconds(0.25);
  soundCooldown = false;
}

void SharpBehaviour::Wound(PhysicalBehaviour* part, Vec2 at) {
  LivingBehaviour* living = part->living.get();
  WoundBehaviour* wounds = living->woundBehaviour.get();
  if (wounds && !damageRadius.empty()) wounds->CreateWound(at, Random::Pick(damageRadius), WoundType::Wound, true, nullptr, 0.2f, 0.55f, 1);
  Utility::SetDecalOnClothes(part, at, {0, 0, 0, 0}, false, true);
  // The roll has 101 outcomes, 0 to 100, so a chance of 25 succeeds on 26 of them. Zero is ruled
  // out first because a roll of 0 would otherwise pass.
  if (criticalChance != 0 && !criticalDamageRadius.empty() &&
      criticalChance >= static_cast<float>(Random::RangeInclusive(0, 100))) {
    Vec2 radius = Random::Pick(criticalDamageRadius);
    float lost = Random::Range(criticalAlphaLost[0], criticalAlphaLost[1]);
    // The painter may be destroyed during the short delay, so the call holds a reference it can
    // test, not a raw pointer.
    engine::Ref<WoundBehaviour> painter = wounds;
    engine::Tweens::DelayedCall(0.02f, [painter, at, radius, lost] {
      if (painter) painter->CreateWound(at, radius, WoundType::Critical, false, nullptr, 0.2f, lost, 1);
    }, true);
  }
  if (decalReceiver && living->woundDecal) decalReceiver->AddDecal(living->decal.get(), at);
}

void SharpBehaviour::KillInstantly(PhysicalBehaviour* part) {
  LivingPart* muscle = part->living->livingPart.get();
  HumanoidBehaviour* body = muscle ? muscle->humanBeh.get() : nullptr;
  if (!body || !body->mainLivingBehaviour) return;
  LivingBehaviour* main = body->mainLivingBehaviour.get();
  // Tested before the damage below, while isDead still tells whether the body was alive at the
  // stab. The effect appears a second later, wherever the struck part is by then.
  if (impactEffect && !main->isDead) {
    engine::Ref<PhysicalBehaviour> struck = part;
    engine::Ref<engine::GameObject> effect = impactEffect;
    engine::AudioClip::Ptr sound = impactSound;
    engine::Tweens::DelayedCall(1, [struck, effect, sound] {
      if (!struck || !effect) return;
      engine::Vec3 at = struck->transform()->position();
      engine::Instantiate(effect.get(), at, effect->transform()->rotation());
      if (sound) AudioManager::SpawnSource(at, sound, 1, 1, 1);
    });
  }
  // Damage equal to the current health goes to the body's main part, whichever part was struck.
  main->Damage(main->health, true, true, false, 1);
}

// The part gets a copy of the needle's effect component; the needle hands it over once
// per insertion.
void SharpBehaviour::HandOverEffect(PhysicalBehaviour* part) {
  // The mark stays until StopConnection clears it, so stabbing a second part meanwhile hands
  // nothing over.
  stucked = true;
  engine::Component* copy = Utility::CopyComponent(syringeBehaviour.get(), part->gameObject());
  if (copy && part->sharpConnector && syringeBehaviour->type())
    part->sharpConnector->activeSyringes.push_back(syringeBehaviour->type()->name);
}

engine::SliderJoint2D* SharpBehaviour::CreateJoint(PhysicalBehaviour* part) {
  auto* joint = gameObject()->AddComponent<engine::SliderJoint2D>();
  jointsList.push_back(joint);
  joint->SetConnectedBody(part->rb.get());
  connectedBodies.push_back(part);
  joint->SetAutoConfigureAngle(false);
  // The same 90 degree offset as in GetStabDirection: an addition of 30 gives an axis at 120
  // degrees.
  joint->SetAngle(jointAngleAddition + 90);
  joint->SetLimits({sharpLimits[0], sharpLimits[1]});
  joint->SetUseLimits(true);
  // The push follows the object's right axis times its x scale, so it turns round when the object
  // is mirrored.
  if (forceWhenStabbed > 0 && physicalBehaviour && physicalBehaviour->rb)
    physicalBehaviour->rb->AddForce(transform()->right() * (transform()->lossyScale().x * static_cast<float>(forceWhenStabbed)));
  // A blade in the player's grip starts no lock timer and keeps sliding until FixSlider(true) is
  // called.
  if (PlayerDrag::Holds(gameObject())) joint->SetUseMotor(false);
  else StartCoroutine(LockAfterDelay());
  // The bodies go on colliding in general; just the pairs below are exempt, so the blade can sink
  // into solid colliders and the handle does not set off triggers.
  joint->SetEnableCollision(true);
  for (engine::Collider2D* c : CollidersOf(part->gameObject())) {
    if (c->isTrigger()) {
      for (auto& handle : handleColliders)
        if (handle) engine::Physics2D::IgnoreCollision(c, handle.get(), true);
    } else if (bladeCollider) {
      engine::Physics2D::IgnoreCollision(c, bladeCollider.get(), true);
    }
  }
  if (part->sharpConnector) part->sharpConnector->ConnectSharp(this, joint, 0);
  onStab.Invoke();
  return joint;
}

// The motor's speed stays 0: switched on, it holds the blade where it is.
engine::Routine SharpBehaviour::LockAfterDelay() {
  co_await engine::wait::SecondsRealtime(Random::Range(sharpnessLimit[0], sharpnessLimit[1]));
  // Locks every joint in the list, including one made after this timer began.
  FixSlider(true);
}

void SharpBehaviour::FixSlider(bool value) {
  for (auto& joint : jointsList)
    if (joint) joint->SetUseMotor(value);
}

void SharpBehaviour::StopConnection(engine::SliderJoint2D* joint, Vec2 position, PhysicalBehaviour* pb) {
  if (!joint) return;
  if (engine::Rigidbody2D* body = joint->connectedBody()) {
    for (engine::Collider2D* c : CollidersOf(body->gameObject())) {
      if (c->isTrigger()) {
        for (auto& handle : handleColliders)
          if (handle) engine::Physics2D::IgnoreCollision(c, handle.get(), true);
      } else if (delayedRemoveCollidersIgnore) {
        // Kept for DelayedRemoveIgnore, each collider once; until then the blade still passes
        // through it.
        if (!Contains(collidersToRemoveIgnore, c)) collidersToRemoveIgnore.push_back(c);
      } else if (bladeCollider) {
        engine::Physics2D::IgnoreCollision(c, bladeCollider.get(), false);
      }
    }
  }
  // Must come before the joint is destroyed, since the particle finds the wounded part through the
  // joint's connected body.
  if (createWound) CreateParticle(joint, position);
  jointsList.erase(std::remove(jointsList.begin(), jointsList.end(), engine::Ref<engine::SliderJoint2D>(joint)),
                   jointsList.end());
  engine::Object::Destroy(joint);
  // Once off this list the part can be stabbed again.
  connectedBodies.erase(std::remove(connectedBodies.begin(), connectedBodies.end(), engine::Ref<PhysicalBehaviour>(pb)),
                        connectedBodies.end());
  stucked = false;
}

void SharpBehaviour::CreateParticle(engine::Joint2D* joint, Vec2 position) {
  engine::Rigidbody2D* body = joint ? joint->connectedBody() : nullptr;
  auto* part = body ? body->GetComponent<PhysicalBehaviour>() : nullptr;
  LivingBehaviour* living = part ? part->living.get() : nullptr;
  if (!living || !living->woundBehaviour) return;
  // A position within 0.00001 of the origin counts as not given, and the tip or the object's
  // position stands in.
  if (position.sqrMagnitude() < 1e-10f) position = sharp ? Vec2(sharp->position()) : Vec2(transform()->position());
  living->woundBehaviour->CreateParticle({position.x, position.y, 0}, {0, 0}, transform()->eulerAngles().z);
}

void SharpBehaviour::DelayedRemoveIgnore() {
  if (collidersToRemoveIgnore.empty()) return;
  for (auto& c : collidersToRemoveIgnore)
    if (c && bladeCollider) engine::Physics2D::IgnoreCollision(c.get(), bladeCollider.get(), false);
  collidersToRemoveIgnore.clear();
}

void SharpBehaviour::LoadMelee(const MeleeData& data) {
  // Handles have to be added after this call, or they are lost.
  handleColliders.clear();
  // With any angle the two stored angles stay as they were, since the overlap needs no direction.
  if (data.anyAngle) {
    checkWholeCollider = true;
  } else {
    stabAngle = data.stabAngle;
    // Both angles are set alike so the slider runs along the stab: 45 gives 135 degrees for each
    // on an unturned, unmirrored object.
    jointAngleAddition = data.stabAngle;
  }
  damage = {data.damage, data.damage};
  if (auto* thing = gameObject()->GetComponent<Thing>(); thing && thing->grabPos)
    thing->grabPos->SetLocalPosition({data.grabPoint.x, data.grabPoint.y, 0});
}

void SharpBehaviour::LoadBladeDirectly(engine::Collider2D* blade) {
  bladeCollider = blade;
  // Without this the overlap would go on using the former blade's shape and size.
  CacheBladeShape();
}

void SharpBehaviour::AddHandleCollider(engine::Collider2D* handle) {
  if (handle) handleColliders.push_back(handle);
}

}  // namespace game
