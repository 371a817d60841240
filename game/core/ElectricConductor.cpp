/*
 * Spreads voltage through touching, cabled and jointed bodies, then turns what each received into
 * heat, shock and a visible overlay. Propagate runs one spread to its end: it takes conductors
 * from a shared queue, VisitNeighbours finds what is connected to them, and Reach decides whether
 * a neighbour takes the voltage and is queued in turn. The results are added to each reached
 * conductor, whose next FixedUpdate consumes them. The queue, buffers and stamp are static, so one
 * spread must finish before another starts.
 */
#include "game/core/ElectricConductor.h"

#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/render/Shader.h"
#include "game/core/ElectricLinks.h"
#include "game/core/GlobalVars.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/SpriteOverlay.h"

namespace game {

const int ElectricConductor::ShaderSpeedID = engine::Shader::PropertyToID("_ElectricitySpeed");
const int ElectricConductor::SpriteVisibilityID = engine::Shader::PropertyToID("_SpriteVisibility");

namespace {
constexpr float kOverlayVisibleVoltage = 0.1f;
constexpr int kOverlayOrderOffset = 1;

// The colliders touching one of the body's own colliders, each once; contacts in which
// either side is a trigger carry nothing.
void ReadSolidContacts(engine::Rigidbody2D& body, const engine::ContactFilter2D& filter,
                       std::vector<engine::Collider2D*>& out) {
  // Static so that its capacity is reused from call to call; the contents matter only within one
  // pass of the loop.
  static std::vector<engine::Collider2D*> perCollider;
  out.clear();
  for (engine::Collider2D* own : body.attachedColliders()) {
    if (!own || own->isTrigger()) continue;
    own->GetContacts(filter, perCollider);
    for (engine::Collider2D* other : perCollider)
      if (!other->isTrigger() && std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
  }
}
}  // namespace

float MaterialConductivity(MaterialType material) {
  switch (material) {
    case MaterialType::Metal:
      return 0.95f;
    case MaterialType::Flesh:
      return 0.85f;
    default:
      return 0.0f;
  }
}

void ElectricConductor::Awake() {
  rb = GetComponent<engine::Rigidbody2D>();
  physical = GetComponent<PhysicalBehaviour>();
  entity = GetComponent<IShockable>();
  sr = GetComponent<engine::SpriteRenderer>();
}

void ElectricConductor::OnDestroy() { overlayMat.reset(); }

ElectricConductor* ElectricConductor::FromBody(engine::Rigidbody2D* body) {
  if (!body) return nullptr;
  // An existing conductor is returned whatever the material, so an object given one directly
  // conducts even if its material would not.
  if (auto* own = body->GetComponent<ElectricConductor>()) return own;
  return Attach(body->GetComponent<PhysicalBehaviour>());
}

ElectricConductor* ElectricConductor::FromPhysical(PhysicalBehaviour* physical) {
  if (!physical) return nullptr;
  if (auto* own = physical->GetComponent<ElectricConductor>()) return own;
  return Attach(physical);
}

ElectricConductor* ElectricConductor::Attach(PhysicalBehaviour* physical) {
  if (!physical) return nullptr;
  float materialConductivity = MaterialConductivity(physical->materialType);
  // A body is required as well as a conducting material, since contacts are read through the
  // rigidbody.
  if (materialConductivity <= 0.0f || !physical->GetComponent<engine::Rigidbody2D>()) return nullptr;
  auto* conductor = physical->gameObject()->AddComponent<ElectricConductor>();
  conductor->conductivity = materialConductivity;
  return conductor;
}

void ElectricConductor::Propagate(engine::Rigidbody2D* sourceBody, PhysicalBehaviour* sourcePhysical, float voltage,
                                  int shockTime, bool includeBody) {
  if (voltage <= MinVoltage) return;
  GlobalVars* vars = GlobalVars::Instance();
  if (!vars) return;
  // A new stamp makes the visitVoltage left on conductors by earlier spreads stale, without a pass
  // to reset them.
  ++currentStamp;
  reached.clear();
  queue.clear();

  ElectricConductor* own = includeBody && sourceBody ? sourceBody->GetComponent<ElectricConductor>() : nullptr;
  if (own) Reach(own, voltage, false);
  else VisitNeighbours(sourceBody, sourcePhysical, nullptr, nullptr, voltage);

  while (!queue.empty()) {
    ElectricConductor* next = queue.front();
    queue.pop_front();
    VisitNeighbours(next->rb.get(), next->physical.get(), next->entity.get(), next, next->visitVoltage);
  }

  // Added only once the spread is over, so each conductor counts the strongest voltage that
  // reached it, once per spread. Separate spreads in a step add up to the cap, while the longest
  // shock time wins.
  for (ElectricConductor* conductor : reached) {
    conductor->pendingShockTime = std::max(conductor->pendingShockTime, shockTime);
    conductor->accumulatedThisFrame =
        std::min(conductor->accumulatedThisFrame + conductor->visitVoltage, vars->electricMaxVoltage);
  }
}

// Applies the loss on entering a conductor: 15 V into metal at 0.95 leaves 14.25, and from there
// into flesh at 0.85 about 12.1. A repeat visit must bring strictly more than the conductor holds,
// so with conductivities below 1 a ring of touching bodies cannot feed itself and the queue runs
// dry.
void ElectricConductor::Reach(ElectricConductor* conductor, float incoming, bool applyConductivity) {
  if (applyConductivity) incoming *= conductor->conductivity;
  if (incoming <= MinVoltage) return;
  if (conductor->visitStamp != currentStamp) {
    // The first visit in this spread: listed in reached once, however often it is queued later.
    conductor->visitStamp = currentStamp;
    reached.push_back(conductor);
  } else if (incoming <= conductor->visitVoltage) {
    return;
  }
  // Reached again with more: queued once more, and spreads whatever it holds when taken.
  conductor->visitVoltage = incoming;
  queue.push_back(conductor);
}

void ElectricConductor::VisitNeighbours(engine::Rigidbody2D* body, PhysicalBehaviour* physical,
                                        IShockable* entity, const ElectricConductor* self, float voltage) {
  if (body) {
    ReadSolidContacts(*body, solidContacts, contactBuffer);
    for (engine::Collider2D* contact : contactBuffer) {
      // Contacts with no body, or with a body that does not conduct, come back as null and end the
      // path there.
      ElectricConductor* neighbour = FromBody(contact->attachedRigidbody());
      if (neighbour && neighbour != self) Reach(neighbour, voltage, true);
    }
  }
  if (physical) {
    for (const ElectricLinks::Body& linked : ElectricLinks::Of(physical))
      if (ElectricConductor* neighbour = FromPhysical(linked.get())) Reach(neighbour, voltage, true);
  }
  if (entity) {
    for (int i = 0; i < entity->ConnectionCount(); ++i)
      if (ElectricConductor* neighbour = FromPhysical(entity->LinkedPhysical(i))) Reach(neighbour, voltage, true);
  }
}

void ElectricConductor::FixedUpdate() {
  // Taken and cleared before use, so voltage arriving after this point counts toward the next
  // step, and a conductor nothing reaches falls back to 0.
  float v = accumulatedThisFrame;
  int shock = pendingShockTime;
  accumulatedThisFrame = 0.0f;
  pendingShockTime = 0;
  _currentVoltage = v;
  GlobalVars* vars = GlobalVars::Instance();
  if (v > 0.0f && vars) {
    if (v > vars->electricSafeVoltage && physical) {
      // Heat grows with the square of the excess: 4 V over the safe level heats four times as much
      // as 2 V over it.
      float over = v - vars->electricSafeVoltage;
      physical->AddHeat(over * over * vars->electricHeatPerVoltSquared * engine::Time::fixedDeltaTime());
    }
    if (IShockable* body = entity.get(); body && v >= vars->electricShockVoltageThreshold) {
      // Ties go to the even number, as the default rounding mode does.
      body->ElectricShock(nullptr, shock, static_cast<int>(std::nearbyint(v / vars->electricDamageDivisor)));
    }
  }
  UpdateOverlay();
}

bool ElectricConductor::OverlayWanted() const {
  // Body parts show their shock in their own material.
  if (_currentVoltage <= kOverlayVisibleVoltage || entity) return false;
  const engine::SpriteRenderer* own = sr.get();
  return own && own->enabled() && own->sprite;
}

void ElectricConductor::UpdateOverlay() {
  bool visible = OverlayWanted();
  // The overlay is made the first time it is needed and afterwards only switched on and off, so
  // bodies that never carry visible voltage get none.
  if (!overlay) {
    GlobalVars* vars = GlobalVars::Instance();
    if (!visible || !vars || !vars->electricityMaterial) return;
    engine::SpriteRenderer* made = SpriteOverlay::GetOrCreate(sr.get(), OverlayName);
    if (!made) return;
    // A copy for this conductor alone, because the speed set below depends on its own voltage.
    overlayMat = std::make_shared<engine::Material>(*vars->electricityMaterial);
    overlayMat->SetFloat(SpriteVisibilityID, 0.0f);
    made->SetSharedMaterial(overlayMat);
    overlay = made;
  }
  engine::SpriteRenderer* shown = overlay.get();
  if (shown->enabled() != visible) shown->SetEnabled(visible);
  if (!visible) return;
  const engine::SpriteRenderer* below = sr.get();
  SpriteOverlay::Sync(below, shown, kOverlayOrderOffset);
  // Takes the alpha of the sprite below, so a faded body has an equally faded overlay.
  shown->color = {1.0f, 1.0f, 1.0f, below->color.a};
  if (GlobalVars* vars = GlobalVars::Instance(); vars && overlayMat)
    overlayMat->SetFloat(ShaderSpeedID, vars->electricShaderSpeed + _currentVoltage * vars->electricShaderSpeedPerVolt);
}

}  // namespace game
