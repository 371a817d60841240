/*
 * Turns damage, hard contacts and direct calls into a single break. Damage, at once or after a
 * wait, lowers the health and calls Destruct when none is left; a contact calls Destruct without
 * touching the health. Destruct marks the object as broken and then runs its steps in a fixed
 * order, with removal after everything that copies the object. Fracturing clones the object, cuts
 * each clone's texture down to the pixels nearest one random seed, and throws the clone outward as
 * a breakable object of its own.
 */
#include "game/core/DestructionBehaviour.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/AudioManager.h"
#include "game/core/DebrisPackBehaviour.h"
#include "game/core/IBodyPart.h"
#include "game/core/IHumanoid.h"
#include "game/core/ILiving.h"
#include "game/core/IWounds.h"
#include "game/core/ItemAPI.h"
#include "game/core/RefAs.h"
#include "game/core/Settings.h"
#include "game/core/Utility.h"
#include "game/core/ViewCamera.h"

namespace game {

namespace {
constexpr float kSoundMinDistance = 1.0f;
constexpr float kSoundVolume = 1.0f;
// The darker of the two colours a recoloured effect blends between.
constexpr float kParticleShade = 0.7f;
// A seed this close to the centre has no direction of its own to fly in.
constexpr float kCentreSeedSqr = 0.5f;
// A direction no longer than this is treated as zero instead of being normalized.
constexpr float kMinThrowLength = 0.00001f;

// An object without a body counts as standing still.
engine::Vec2 Velocity(const engine::GameObject* go) {
  const auto* body = go->GetComponent<engine::Rigidbody2D>();
  return body ? body->velocity() : engine::Vec2{};
}
}  // namespace

void DestructionBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Destruct", &DestructionBehaviour::Destruct);
  t.Op("SwitchUnbreakable", &DestructionBehaviour::SwitchUnbreakable);
  t.Op("SetUnbreakableState", &DestructionBehaviour::SetUnbreakableState);
  t.Op("ClearConnectedWires", &DestructionBehaviour::ClearConnectedWires);
}

void DestructionBehaviour::Awake() {
  physicalBehaviour = GetComponent<PhysicalBehaviour>();
  // An object that is unbreakable when it wakes stays so for good: SwitchUnbreakable and
  // SetUnbreakableState then change nothing.
  if (isUnbreakable) isUnbreakableOnPurpose = true;
}

// Without a physical component or a living part the answer is no, so plain objects can break.
bool DestructionBehaviour::IsImmortalPart() const {
  const PhysicalBehaviour* physical = physicalBehaviour.get();
  const ILiving* living = physical ? RefAs<ILiving>(physical->living) : nullptr;
  return living && living->IsImmortal();
}

// ---- damage ----

void DestructionBehaviour::Damage(float value, bool delay) {
  if (isUnbreakable || IsImmortalPart()) return;
  if (delay && damageDelay > 0) {
    // The wait ends in a second call with delay off, which checks the guards again: an object made
    // unbreakable in the meantime takes no damage.
    StartCoroutine(DelayedDamage(value));
    return;
  }
  // From 100 health, hits of 60 and 40 leave 40 and then 0, and 0 already breaks the object.
  destructionHealth -= value;
  if (destructionHealth <= 0) Destruct();
}

engine::Routine DestructionBehaviour::DelayedDamage(float value) {
  if (isUnbreakable) co_return;
  co_await engine::wait::Seconds(damageDelay);
  Damage(value, false);
}

engine::Routine DestructionBehaviour::DamageByTimer(float damage, float timer) {
  if (isUnbreakable) co_return;
  co_await engine::wait::SecondsRealtime(timer);
  // The timer has run out by now, so damageDelay is not added on top of it.
  Damage(damage, false);
}

void DestructionBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (isUnbreakable || !damageByCollsiion) return;
  // An impulse equal to the strength is enough: at the default, 2000 breaks the object, while 1999
  // does nothing and leaves the health as it was.
  if (Utility::Impulse(collision.contacts) >= strength) Destruct();
}

void DestructionBehaviour::SwitchUnbreakable() {
  if (!isUnbreakableOnPurpose) isUnbreakable = !isUnbreakable;
}

void DestructionBehaviour::SetUnbreakableState(bool value) {
  if (!isUnbreakableOnPurpose) isUnbreakable = value;
}

void DestructionBehaviour::ClearConnectedWires() {
  for (const engine::Ref<engine::GameObject>& wire : connectedWires)
    if (engine::GameObject* go = wire.get()) engine::Object::Destroy(go);
  connectedWires.clear();
}

// ---- breaking ----

void DestructionBehaviour::Destruct() {
  if (isUnbreakable || isDestructed || IsImmortalPart()) return;
  // Set before the event and the steps below, so that a listener which calls Destruct again is
  // turned away by the guard above.
  isDestructed = true;
  onDestruct.Invoke();
  BreakBodyPart();
  PlayDestroySound();
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  // The pieces are cloned from this object, so they have to be made before RemoveBrokenObject
  // switches it off or destroys it.
  if (fractureOnDestruct && renderer && Settings::isGoreEnabled && Settings::isExperimentalGore)
    FractureIntoPieces(transform());
  SpawnDebris();
  RemoveBrokenObject();
  if (!SpawnDestructionParticle()) return;
  // This matters for an object that stays in the scene, as with dontDeleteOnDestroy. The goreless
  // path has returned before it.
  if (newSprite && renderer) renderer->sprite = newSprite;
}

void DestructionBehaviour::BreakBodyPart() {
  PhysicalBehaviour* physical = physicalBehaviour.get();
  ILiving* living = physical ? RefAs<ILiving>(physical->living) : nullptr;
  if (!living) return;
  // The amount is all the health the living part has left at this moment.
  living->Damage(living->Health(), false, true, false, 1.0f);
  if (!fractureOnDestruct)
    if (auto* part = GetComponent<IBodyPart>()) part->PaintPartConnection();
}

void DestructionBehaviour::PlayDestroySound() {
  // An empty list offers no index to draw, so the object breaks silently.
  if (destroySounds.empty()) return;
  const auto& clip = destroySounds[engine::Random::Range(0, static_cast<int>(destroySounds.size()))];
  // Pitch 0 keeps the sound template's own.
  AudioManager::SpawnSource(transform()->position(), clip, 0.0f, kSoundMinDistance, kSoundVolume);
}

void DestructionBehaviour::SpawnDebris() {
  engine::GameObject* chosen = debrisPrefab.get();
  if (!chosen) return;
  // The burned debris is chosen once the fire component's health has fallen to the threshold: at
  // the default of 70, a health of 70 picks it and 71 does not. It only replaces a plain template,
  // since without one the method has already returned.
  if (FireDamage* fire = fireDamage.get(); fire && burningAmountToBurnedPrefab >= static_cast<float>(fire->health))
    if (burnedDebrisPrefab) chosen = burnedDebrisPrefab.get();
  engine::Transform* self = transform();
  engine::GameObject* debris = engine::Instantiate(chosen, self->position(), self->rotation());
  if (!debris) return;
  if (scaleDebrisBySize) debris->transform()->SetLocalScale(self->localScale());
  if (!debris->activeSelf()) debris->SetActive(true);
  auto* pack = debris->GetComponent<DebrisPackBehaviour>();
  if (!pack) return;
  engine::Vec2 velocity = Velocity(gameObject());
  // With the default divider of 10, an object moving at 20 units per second gives each piece 2 in
  // the same direction.
  for (const engine::Ref<engine::Rigidbody2D>& piece : pack->debris)
    if (engine::Rigidbody2D* body = piece.get()) body->SetVelocity(velocity / pack->velocityDivider);
}

void DestructionBehaviour::RemoveBrokenObject() {
  // Checked first, so it takes effect even when dontDeleteOnDestroy is set as well. The object
  // lives on switched off, so its wires and the camera are released here.
  if (deactivateOnDestroy) {
    gameObject()->SetActive(false);
    ClearConnectedWires();
    StopFollowingThis();
    return;
  }
  if (dontDeleteOnDestroy) return;
  PhysicalBehaviour* physical = physicalBehaviour.get();
  // A fracturing object marked disableInsteadDestroy is only switched off. Without fracture the
  // mark is not looked at and the object is destroyed.
  if (fractureOnDestruct && physical && physical->disableInsteadDestroy) gameObject()->SetActive(false);
  else engine::Object::Destroy(gameObject());
}

void DestructionBehaviour::StopFollowingThis() {
  // A camera that follows something else is left alone.
  if (ViewCamera::Follows(transform())) ViewCamera::StopFollowing();
}

bool DestructionBehaviour::SpawnDestructionParticle() {
  // No effect to show counts as success, whatever the gore setting, so Destruct still goes on to
  // the new sprite.
  if (!destructionParticle) return true;
  engine::Vec3 at = transform()->position();
  if (!Settings::isGoreEnabled) {
    // Templates pair the two effects; a missing goreless one shows nothing.
    if (engine::GameObject* goreless = gorelessDestructionParticle.get())
      engine::Instantiate(goreless, at, engine::Quaternion::identity());
    return false;
  }
  engine::GameObject* effect = engine::Instantiate(destructionParticle.get(), at, engine::Quaternion::identity());
  if (effect) RecolourParticles(effect);
  return true;
}

void DestructionBehaviour::RecolourParticles(engine::GameObject* effect) {
  if (!isChangableParticleColor) return;
  const engine::Color c = changedParticleColor;
  if (auto* own = effect->GetComponent<engine::ParticleSystem>()) own->main.startColor = c;
  if (!isChangeChildParticleColor) return;
  // The dark end of the blend: a red of 0.8 becomes 0.56, always fully opaque.
  const engine::Color shade{c.r * kParticleShade, c.g * kParticleShade, c.b * kParticleShade, 1.0f};
  for (engine::ParticleSystem* system : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    engine::MinMaxGradient& start = system->main.startColor;
    // Only red, green and blue are replaced. Each end keeps the alpha it had, so a system that
    // starts half transparent stays that way.
    if (start.mode == engine::GradientPickMode::TwoColors)
      start = engine::MinMaxGradient({c.r, c.g, c.b, start.colorMin.a}, {shade.r, shade.g, shade.b, start.colorMax.a});
    else
      start = engine::MinMaxGradient(engine::Color{c.r, c.g, c.b, start.colorMin.a});
    if (system->trails.enabled)
      system->trails.colorOverLifetime = engine::MinMaxGradient({c.r, c.g, c.b, 1.0f}, shade);
  }
}

// ---- fracture ----

int DestructionBehaviour::MaskFracturePiece(std::span<const engine::Color> pixels, int width, int height,
                                            std::span<const engine::Vec2> seeds, int piece,
                                            std::vector<engine::Color>& out) {
  // Needs width * height pixels, row by row, and at least one seed, because seeds[0] is read for
  // every opaque pixel. FractureIntoPieces checks both before it gets here.
  out.assign(pixels.begin(), pixels.end());
  int kept = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      engine::Color& p = out[static_cast<size_t>(y) * width + x];
      if (p.a < 1.0f) {
        p = engine::Color::clear();
        continue;
      }
      engine::Vec2 at{static_cast<float>(x), static_cast<float>(y)};
      int nearest = 0;
      // Squared distances give the same order without a root. With seeds (2, 5) and (8, 5), pixel
      // (4, 5) compares 4 with 16 and goes to piece 0. Pixel (5, 5) ties at 9, and the strict
      // comparison below leaves it with piece 0, so no pixel lands in two pieces.
      float best = (seeds[0] - at).sqrMagnitude();
      for (int s = 1; s < static_cast<int>(seeds.size()); ++s)
        if (float d = (seeds[s] - at).sqrMagnitude(); d < best) {
          best = d;
          nearest = s;
        }
      if (nearest == piece) ++kept;
      else p = engine::Color::clear();
    }
  return kept;
}

void DestructionBehaviour::FractureIntoPieces(engine::Transform* target) {
  PhysicalBehaviour* physical = physicalBehaviour.get();
  // An object marked isMod is not split, but the rest of its break goes on.
  if (physical && physical->isMod) return;
  auto* renderer = target->gameObject()->GetComponent<engine::SpriteRenderer>();
  if (!renderer || !renderer->sprite || !renderer->sprite->texture()) return;
  const engine::Texture2D& texture = *renderer->sprite->texture();
  if (!texture.isReadable()) {
    engine::Log::Warning("[Fracture] Texture is not Read/Write. Enable it in Import Settings: " +
                         target->gameObject()->name);
    return;
  }
  // The rectangle is the sprite's own part of the texture, so a sprite on a shared sheet reads
  // only its own pixels.
  engine::Rect rect = renderer->sprite->rect();
  int width = static_cast<int>(rect.width), height = static_cast<int>(rect.height);
  std::vector<engine::Color> pixels =
      texture.GetPixels({static_cast<int>(rect.x), static_cast<int>(rect.y), width, height});
  if (fractureCount <= 0 || pixels.size() != static_cast<size_t>(width) * height) return;
  std::vector<engine::Vec2> seeds;
  // Seeds lie in the sprite's pixel coordinates, like x and y in the mask. One set has to serve
  // all pieces; with a new set for each, they would overlap and leave gaps.
  for (int i = 0; i < fractureCount; ++i)
    seeds.push_back({engine::Random::value() * width, engine::Random::value() * height});
  for (int j = 0; j < fractureCount; ++j) FracturePiece(target, pixels, width, height, seeds, j);
}

bool DestructionBehaviour::FracturePiece(engine::Transform* target, std::span<const engine::Color> pixels, int width,
                                         int height, std::span<const engine::Vec2> seeds, int piece) {
  engine::GameObject* clone =
      engine::Instantiate(target->gameObject(), target->position(), target->rotation(), target->parent());
  if (!clone) return false;
  auto* clonePhysical = clone->GetComponent<PhysicalBehaviour>();
  auto* cloneRenderer = clone->GetComponent<engine::SpriteRenderer>();
  if (!clonePhysical || !cloneRenderer) {
    DisposeOfPiece(clone);
    return false;
  }
  clonePhysical->itemID = -1;
  // The clone counts as broken while it is being built, so Destruct cannot run on it half made;
  // the mark is lifted at the end. With fractureOnDestruct left on, a piece would split again when
  // it breaks.
  if (auto* cloneDestruction = clone->GetComponent<DestructionBehaviour>()) {
    cloneDestruction->fractureOnDestruct = false;
    cloneDestruction->isDestructed = true;
  }
  for (const engine::Ref<ClothBehaviour>& cloth : clonePhysical->wearedClothes)
    if (auto* c = RefAs<engine::Component>(cloth)) engine::Object::Destroy(c->gameObject());
  // Copied joints would tie the piece to whatever the whole object was attached to.
  for (engine::Joint2D* joint : clone->GetComponents<engine::Joint2D>()) engine::Object::Destroy(joint);
  auto* wounds = clonePhysical->living ? clone->GetComponent<IWounds>() : nullptr;
  if (wounds) {
    wounds->CreateTextures();
    wounds->CreateSprite();
    wounds->DeactivateBone();
  }
  // The mask goes into a copy, since writing to the shared texture would also change the original
  // and the other pieces.
  std::shared_ptr<engine::Texture2D> own = Utility::CopyTextureWithSprite(cloneRenderer);
  std::vector<engine::Color> masked;
  // A piece that keeps too few pixels is dropped: at the default of 16, one with 15 goes and one
  // with 16 stays. The copy must also match the mask in size, as SetPixels below gets exactly
  // width * height colours.
  if (!own || MaskFracturePiece(pixels, width, height, seeds, piece, masked) < fractureMinPixels ||
      own->width() != width || own->height() != height) {
    DisposeOfPiece(clone);
    return false;
  }
  own->SetPixels(masked);
  own->Apply();
  // Comes after the mask is written, so that the shape can be taken from the piece and not from
  // the whole sprite.
  engine::PolygonCollider2D* collider = ItemAPI::GenerateCollision(clone, false);
  if (wounds)
    if (auto* part = clone->GetComponent<IBodyPart>(); part && part->Humanoid())
      part->Humanoid()->DisableCollision(collider, true);
  ThrowPiece(clone, seeds[piece], {width / 2.0f, height / 2.0f});
  clone->SetActive(true);
  if (auto* cloneDestruction = clone->GetComponent<DestructionBehaviour>()) cloneDestruction->isDestructed = false;
  return true;
}

void DestructionBehaviour::ThrowPiece(engine::GameObject* clone, engine::Vec2 seed, engine::Vec2 centre) {
  auto* body = clone->GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  // Points from the middle of the sprite to the seed. In a 40 by 20 sprite the centre is (20, 10),
  // so a seed at (30, 10) gives (10, 0), which becomes (1, 0) and, at the default, an impulse of
  // (3, 0).
  engine::Vec2 direction = seed - centre;
  if (direction.sqrMagnitude() < kCentreSeedSqr) direction = engine::Random::insideUnitCircle();
  // The random direction can itself be almost zero. Such a piece gets no push, because normalizing
  // would divide by next to nothing.
  direction = direction.magnitude() > kMinThrowLength ? direction.normalized() : engine::Vec2{};
  // The inherited velocity is set before the impulse is added; the other way round it would
  // overwrite the push.
  if (gameObject()->GetComponent<engine::Rigidbody2D>()) body->SetVelocity(Velocity(gameObject()));
  body->AddForce(direction * fractureImpulse, engine::ForceMode2D::Impulse);
  body->AddTorque(engine::Random::Range(-fractureAngularImpulse, fractureAngularImpulse), engine::ForceMode2D::Impulse);
}

void DestructionBehaviour::DisposeOfPiece(engine::GameObject* clone) {
  auto* physical = clone->GetComponent<PhysicalBehaviour>();
  // A clone without its own physical component is judged by this object's, so a failed piece is
  // still switched off or destroyed as the original asks.
  if (!physical) physical = physicalBehaviour.get();
  if ((physical && physical->disableInsteadDestroy) || deactivateOnDestroy) clone->SetActive(false);
  else engine::Object::Destroy(clone);
}

}  // namespace game
