/*
 * Carries effects through the graph of a body's linked parts. Knockout, shock, bone breaking,
 * freezing, invincibility and healing go through Spread, which walks the connected parts within
 * one call. Skin regeneration, corrosion and zombie infection instead run as a routine on each
 * part that calls the neighbours once it is far enough, so they creep along the body over time; a
 * flag on the part refuses a second start meanwhile. Both ways take their neighbours from
 * GetConnections, which leaves out links whose joint is gone.
 */
#include "game/living/EntityConnection.h"

#include <algorithm>
#include <deque>
#include <limits>

#include "engine/base/Random.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/core/WoundPoint.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/WoundBehaviour.h"
#include "game/living/ZombieHand.h"

namespace game {

namespace {
// Game seconds a part takes no new shock after one.
constexpr double kShockCooldownSeconds = 0.15;
// The freeze keeps a quarter of the balance strength.
constexpr float kFrozenForceFactor = 0.25f;
// Corrosion wounds: the rim grows from radius 6, the hole from radius 2.
constexpr float kCorrodeWoundStart = 6.0f;
constexpr float kCorrodeHoleStart = 2.0f;
constexpr float kCorrodeMultiWoundRadius = 0.2f;
constexpr float kCorrodeAlphaLost = 0.55f;
// A part turned zombie wakes with this much health (no more than its maximum).
constexpr float kZombieHealth = 150.0f;
constexpr float kWoundPointSeconds = 0.4f;
// Fifteen passes of fifteen pixels, one pass every 0.1 s; each keeps 85 % to 98 % of the
// skin, so the part darkens slowly and unevenly.
constexpr int kTintPasses = 15;
constexpr int kTintPixels = 15;
constexpr float kTintPassSeconds = 0.1f;
constexpr float kTintKeepMin = 0.85f;
constexpr float kTintKeepMax = 0.98f;

// Prefers the living object known to the physical behaviour and falls back to a component on the
// part itself. The result can be null, so callers check it.
LivingBehaviour* LivingOf(const EntityConnection& c) {
  if (c.physicalBehaviour && c.physicalBehaviour->living) return c.physicalBehaviour->living.get();
  return c.GetComponent<LivingBehaviour>();
}
}  // namespace

void EntityConnection::Awake() { physicalBehaviour = GetComponent<PhysicalBehaviour>(); }

void EntityConnection::Start() {
  // ShockEnd puts this material back, so it has to be taken before a shock swaps in the electric
  // one.
  if (engine::SpriteRenderer* renderer = Renderer()) startMaterial = renderer->sharedMaterial();
}

engine::SpriteRenderer* EntityConnection::Renderer() const {
  if (physicalBehaviour && physicalBehaviour->spriteRenderer) return physicalBehaviour->spriteRenderer.get();
  return GetComponent<engine::SpriteRenderer>();
}

int EntityConnection::ConnectionCount() const {
  // Only slots present in both lists form a link: 3 joints and 2 neighbours count as 2. A slot
  // whose joint is gone still counts, and GetConnection returns null for it, so callers that loop
  // over the count must expect null.
  return static_cast<int>(std::min(connectedJoints.size(), connections.size()));
}

EntityConnection* EntityConnection::GetConnection(int index) const {
  if (index < 0 || index >= static_cast<int>(connectedJoints.size()) || index >= static_cast<int>(connections.size()))
    return nullptr;
  return connectedJoints[static_cast<size_t>(index)] ? connections[static_cast<size_t>(index)].get() : nullptr;
}

PhysicalBehaviour* EntityConnection::LinkedPhysical(int index) const {
  const EntityConnection* link = GetConnection(index);
  return link ? link->physicalBehaviour.get() : nullptr;
}

std::vector<EntityConnection*> EntityConnection::GetConnections(const EntityConnection* inputConnection) const {
  std::vector<EntityConnection*> out;
  for (size_t i = 0; i < connectedJoints.size() && i < connections.size(); ++i) {
    if (!connectedJoints[i]) continue;
    EntityConnection* neighbour = connections[i].get();
    if (neighbour && neighbour != inputConnection) out.push_back(neighbour);
  }
  return out;
}

// Breadth-first walk. If this part links to B and C, and B links to D, the result is B, C, D. This
// part and the input start out as visited, so neither is listed and nothing behind the input is
// reached through it.
std::vector<EntityConnection*> EntityConnection::GetConnectionChain(const EntityConnection* inputConnection) const {
  std::vector<EntityConnection*> out;
  Visited visited{this};
  if (inputConnection) visited.insert(inputConnection);
  std::deque<const EntityConnection*> queue{this};
  while (!queue.empty()) {
    const EntityConnection* part = queue.front();
    queue.pop_front();
    for (EntityConnection* neighbour : part->GetConnections(nullptr)) {
      if (!visited.insert(neighbour).second) continue;
      out.push_back(neighbour);
      queue.push_back(neighbour);
    }
  }
  return out;
}

// Depth-first walk that acts on a part before its neighbours. When act returns false, the walk
// ends on that branch only, and the part stays visited, so another path does not try it again. The
// neighbours are read after act has run, so a link that act cuts no longer carries the effect.
template <typename Act>
void EntityConnection::Spread(EntityConnection* inputConnection, Visited& visited, Act&& act) {
  visited.insert(this);
  if (!act(*this)) return;
  for (EntityConnection* neighbour : GetConnections(inputConnection))
    if (!visited.count(neighbour)) neighbour->Spread(this, visited, act);
}

void EntityConnection::Knockout(EntityConnection* inputConnection, int time) {
  Visited visited;
  Spread(inputConnection, visited, [time](EntityConnection& c) {
    LivingPart* part = c.GetComponent<LivingPart>();
    // An inactive part is skipped, but the walk still goes on to the parts behind it.
    if (part && part->gameObject()->activeInHierarchy()) c.StartCoroutine(part->Knockout(static_cast<float>(time)));
    return true;
  });
}

void EntityConnection::ElectricShock(EntityConnection* inputConnection, int shockTime, int damage) {
  Visited visited;
  Spread(inputConnection, visited, [=](EntityConnection& c) { return c.ShockHere(shockTime, damage); });
}

// Returns false while the part is cooling down, which also keeps the shock from passing through it
// to the parts behind. An accepted shock deals its damage even if the part is still shocked from
// an earlier one; only the material swap and the two end routines are limited to the first.
bool EntityConnection::ShockHere(int time, int damage) {
  const float now = engine::Time::time();
  if (isElectricCooldown && now < electricCooldownEndTime) return false;
  isElectricCooldown = true;
  electricCooldownEndTime = now + static_cast<float>(kShockCooldownSeconds);
  if (gameObject()->activeInHierarchy()) StartCoroutine(ElectricCooldown());
  // The waiting routines read this field again and again, so a later shock prolongs the running
  // one. A 4 second shock at time 10 ends at 14; another at time 12 moves the end to 16.
  shockEndTime = now + static_cast<float>(time);
  if (HumanoidBehaviour* body = humanoidBehaviour.get();
      body && body->currentAnimationID != body->electrickShockAnimationID)
    body->SetAnimation(body->electrickShockAnimationID);
  if (!isShocked) {
    isShocked = true;
    if (engine::SpriteRenderer* renderer = Renderer(); renderer && electricMaterial)
      renderer->SetSharedMaterial(electricMaterial);
    if (gameObject()->activeInHierarchy()) {
      StartCoroutine(ShockEnd());
      StartCoroutine(ShockKnockout(time));
    }
  }
  if (LivingBehaviour* living = LivingOf(*this)) living->Damage(static_cast<float>(damage), false, false, false, 1.0f);
  return true;
}

engine::Routine EntityConnection::ElectricCooldown() {
  co_await engine::wait::Seconds(kShockCooldownSeconds);
  isElectricCooldown = false;
}

engine::Routine EntityConnection::ShockEnd() {
  co_await engine::wait::Until([this] { return engine::Time::time() >= shockEndTime; });
  // Mirrors the swap in ShockHere: without an electric material nothing was swapped, so nothing is
  // put back.
  if (engine::SpriteRenderer* renderer = Renderer(); renderer && electricMaterial)
    renderer->SetSharedMaterial(startMaterial);
  isShocked = false;
}

engine::Routine EntityConnection::ShockKnockout(int time) {
  // The division is in whole numbers: 4 gives 2 seconds, 5 gives 2 as well. The second wait then
  // holds the knockout back until the shock is really over, including any extension by later
  // shocks.
  co_await engine::wait::Seconds(time / 2);
  co_await engine::wait::Until([this] { return engine::Time::time() >= shockEndTime; });
  if (HumanoidBehaviour* body = humanoidBehaviour.get(); body && body->isAnimating) body->StopAnimation();
  if (LivingPart* part = GetComponent<LivingPart>()) part->StartCoroutine(part->Knockout(static_cast<float>(time)));
}

void EntityConnection::BreakBones(EntityConnection* inputConnection, bool playSound) {
  Visited visited;
  bool sound = playSound;
  Spread(inputConnection, visited, [&sound](EntityConnection& c) {
    if (LivingPart* part = c.GetComponent<LivingPart>()) {
      if (part->connectedJoint) part->BreakPart(false);
      if (sound) part->PlayBreakSound();
    }
    sound = false;  // once, on the part where the break starts
    return true;
  });
}

void EntityConnection::FreezeBones(EntityConnection* inputConnection) {
  Visited visited;
  Spread(inputConnection, visited, [](EntityConnection& c) {
    LivingPart* part = c.GetComponent<LivingPart>();
    if (part && part->connectedJoint) {
      part->connectedJoint->SetUseMotor(true);
      // The factor applies to the current force, so repeated freezes multiply: 100 becomes 25,
      // then 6.25.
      part->force *= kFrozenForceFactor;
    }
    return true;
  });
}

void EntityConnection::MakeInvincible(EntityConnection* inputConnection, bool immortal, bool underwaterBreathing,
                                      bool fireproof) {
  Visited visited;
  Spread(inputConnection, visited, [=](EntityConnection& c) {
    LivingBehaviour* living = LivingOf(c);
    if (!living) return true;
    // One flag takes effect per call, in this order: with immortal set the other two are not
    // looked at, though immortal brings fireproofing with it. Flags are only raised here, so a
    // call with all three false changes nothing.
    if (immortal) {
      living->isImmortal = true;
      living->isFireproof = true;
      if (LivingPart* part = c.GetComponent<LivingPart>(); part && part->connectedJoint)
        part->connectedJoint->SetBreakForce(std::numeric_limits<float>::infinity());
    } else if (underwaterBreathing) {
      living->isUnderwaterBreathing = true;
    } else if (fireproof) {
      living->isFireproof = true;
    }
    return true;
  });
}

// The walk stops at a part whose Heal reports false, so parts beyond it get no healing from this
// branch.
void EntityConnection::HealPart(EntityConnection* inputConnection) {
  Visited visited;
  Spread(inputConnection, visited, [](EntityConnection& c) {
    bool continueChain = false;
    c.Heal(continueChain);
    return continueChain;
  });
}

void EntityConnection::Heal(bool& continueChain) {
  continueChain = false;
  LivingBehaviour* living = LivingOf(*this);
  if (!living) return;
  if (LivingBehaviour* parent = living->parentPart.get()) {
    if (parent->gameObject()->activeInHierarchy()) {
      living->Heal(living->maxHealth, true);
      continueChain = true;
    } else {
      // Cut off from a part that is gone: it cannot live on.
      living->Damage(living->maxHealth, false, false, false, 1.0f);
    }
  } else if (gameObject()->activeInHierarchy()) {
    // A part without a parent gets just what it lacks: health 30 of 100 heals by 70. This branch
    // needs the part to be active; otherwise the heal neither happens nor passes on.
    living->Heal(living->maxHealth - living->health, true);
    continueChain = true;
  }
  LivingPart* part = GetComponent<LivingPart>();
  if (part && part->canBreak && part->gameObject()->activeInHierarchy()) part->StartCoroutine(part->MendPart());
}

void EntityConnection::RegenerateSkin(EntityConnection* inputConnection, bool heal) {
  if (!gameObject()->activeInHierarchy() || isRegenerating) return;
  // Set before the routine starts, so calls arriving from neighbours during the regrowth are
  // refused.
  isRegenerating = true;
  StartCoroutine(Regenerating(inputConnection, heal));
}

engine::Routine EntityConnection::Regenerating(EntityConnection* inputConnection, bool heal) {
  engine::Ref<EntityConnection> input = inputConnection;
  WoundBehaviour* wounds = LivingOf(*this) ? LivingOf(*this)->woundBehaviour.get() : GetComponent<WoundBehaviour>();
  if (wounds) {
    for (size_t i = 0; i < wounds->paintedPixels.size(); ++i) {
      co_await engine::wait::Seconds(regenerationSpeed);
      // The list may have become shorter during the wait, so the index is checked again before it
      // is used.
      if (i >= wounds->paintedPixels.size()) break;
      engine::Vec2Int pixel = wounds->paintedPixels[i];
      wounds->PaintPixel(pixel, wounds->GetOriginalSkinPixel(pixel));
      if (wounds->woundedTexture) wounds->woundedTexture->Apply(false);
    }
    wounds->ClearPaintedPixels();
  }
  // The flag goes in by reference and comes back as whether the heal passes on. After a refusal
  // the neighbours still regrow their skin, but are called with heal off.
  if (heal) Heal(heal);
  isRegenerating = false;
  for (EntityConnection* neighbour : GetConnections(input.get())) neighbour->RegenerateSkin(this, heal);
}

void EntityConnection::CorrodeSkin(engine::Vec3 position, EntityConnection* inputConnection) {
  if (isCorroding) return;
  isCorroding = true;
  if (gameObject()->activeInHierarchy()) StartCoroutine(Corroding(position, inputConnection));
}

// Each step draws a rim and a hole inside it, both one larger than the step before: radius 6 and 2
// at first, 25 and 21 on the last of 20 steps. The kill comes only after the final step.
engine::Routine EntityConnection::Corroding(engine::Vec3 position, engine::Ref<EntityConnection> inputConnection) {
  LivingBehaviour* living = LivingOf(*this);
  WoundBehaviour* wounds = living ? living->woundBehaviour.get() : GetComponent<WoundBehaviour>();
  const engine::Vec2 at{position.x, position.y};
  for (int i = 0; i < corrodeSteps; ++i) {
    co_await engine::wait::Seconds(corrodeTime);
    if (wounds) {
      float r = static_cast<float>(i);
      wounds->CreateWound(at, {r + kCorrodeWoundStart, r + kCorrodeWoundStart}, WoundType::Wound, false, nullptr,
                          kCorrodeMultiWoundRadius, kCorrodeAlphaLost, 1.0f);
      wounds->CreateWound(at, {r + kCorrodeHoleStart, r + kCorrodeHoleStart}, WoundType::Critical, false, nullptr,
                          kCorrodeMultiWoundRadius, kCorrodeAlphaLost, 1.0f);
    }
    // With 20 steps and a difference of 6 this matches at i = 14, the fifteenth step, about 1.5
    // seconds in at 0.1 seconds a step. A difference below 1 or above corrodeSteps matches no
    // step, and the corrosion stays on this part.
    if (i != corrodeSteps - nextCorrodeDifference) continue;
    for (EntityConnection* neighbour : GetConnections(inputConnection.get())) {
      engine::Transform* entry = neighbour->partConnection ? neighbour->partConnection.get() : neighbour->transform();
      neighbour->CorrodeSkin(entry->position(), this);
    }
  }
  isCorroding = false;
  // Damage equal to the remaining health; a part that is already dead is not damaged again.
  if (living && !living->isDead) living->Damage(living->health, false, true, false, 1.0f);
  if (wounds) wounds->isBoneOpened = true;
}

void EntityConnection::InfectZombie(EntityConnection* inputConnection) {
  LivingBehaviour* living = LivingOf(*this);
  if (!living || living->isZombie || !gameObject()->activeInHierarchy()) return;
  // Marked at once, so a second infection of this part is refused while it turns.
  living->isZombie = true;
  // Set before the state is handled, so that HandleLivingState works with the new health.
  living->health = kZombieHealth;
  living->HandleLivingState();
  StartCoroutine(Infecting(inputConnection));
}

// The stages run in order: wound points, tint, hand, neighbours. Three points take 1.2 seconds and
// the tint 1.5, so the neighbours start after about 2.7. The list of points must not change
// meanwhile, because the loop holds its iterators across the waits.
engine::Routine EntityConnection::Infecting(engine::Ref<EntityConnection> inputConnection) {
  for (const auto& point : woundPoints) {
    co_await engine::wait::Seconds(kWoundPointSeconds);
    if (!point) continue;
    point->Activate();
    engine::Object::Destroy(point->gameObject());
  }
  for (int pass = 0; pass < kTintPasses; ++pass) {
    co_await engine::wait::Seconds(kTintPassSeconds);
    TintZombie();
  }
  ArmZombieHand();
  for (EntityConnection* neighbour : GetConnections(inputConnection.get())) neighbour->InfectZombie(this);
}

// The tint is not entered among the painted pixels: regeneration keeps it and saves leave it out.
void EntityConnection::TintZombie() {
  LivingBehaviour* living = LivingOf(*this);
  WoundBehaviour* wounds = living ? living->woundBehaviour.get() : GetComponent<WoundBehaviour>();
  if (!wounds || !wounds->woundedTexture) return;
  engine::Texture2D& texture = *wounds->woundedTexture;
  const int width = texture.width(), height = texture.height();
  if (width <= 0 || height <= 0) return;
  const engine::Color zombie = wounds->zombieColor;
  for (int i = 0; i < kTintPixels; ++i) {
    engine::Vec2Int at{engine::Random::Range(0, width), engine::Random::Range(0, height)};
    engine::Color p = texture.GetPixel(at.x, at.y);
    float t = std::clamp(engine::Random::Range(kTintKeepMin, kTintKeepMax), 0.0f, 1.0f);
    // Moves the pixel a little towards the zombie colour: red 1.0 with zombie red 0.4 and t = 0.9
    // gives 0.94. Alpha is kept, so transparent spots stay transparent.
    wounds->PaintPixel(at, {zombie.r + (p.r - zombie.r) * t, zombie.g + (p.g - zombie.g) * t,
                            zombie.b + (p.b - zombie.b) * t, p.a});
  }
  // Uploaded once after the whole pass rather than for each pixel.
  texture.Apply(false);
}

void EntityConnection::ArmZombieHand() {
  engine::Collider2D* hand = zombieHandCollider.get();
  // Parts without a hand collider end here, so the infection can call this on each part it turns.
  if (!hand) return;
  auto* zombieHand = gameObject()->AddComponent<ZombieHand>();
  zombieHand->handCollider = hand;
  hand->SetEnabled(true);
  if (humanoidBehaviour) humanoidBehaviour->DisableCollision(hand, true);
  if (otherZombieHand && otherZombieHand->zombieHandCollider)
    engine::Physics2D::IgnoreCollision(hand, otherZombieHand->zombieHandCollider.get(), true);
}

}  // namespace game
