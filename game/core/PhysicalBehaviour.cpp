/*
 * Carries what physical items share: sounds, menu entries, collision detection, wires, removal and
 * heat. Awake collects the components the other methods rely on, and Start calls the companions a
 * second time and turns on detection switching. A body joins the HeatManager's list when it is
 * heated or wakes up warm, and CoolDownTick takes it out at ambient temperature; isHeatRegistered
 * has to follow that membership. OnDisable and OnDestroy release what drag, selection, camera and
 * registries hold of the object.
 */
#include "game/core/PhysicalBehaviour.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/Time.h"
#include "game/core/ActionManager.h"
#include "game/core/AffectedTexture.h"
#include "game/core/BodyLink.h"
#include "game/core/BodySelection.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/FireDamage.h"
#include "game/core/GlobalVars.h"
#include "game/core/HeatGlow.h"
#include "game/core/HeatManager.h"
#include "game/core/ILiving.h"
#include "game/core/IPhysicalCompanion.h"
#include "game/core/EnviromentSettings.h"
#include "game/core/LumbagableObject.h"
#include "game/core/MassiveSoundFix.h"
#include "game/core/ModularObject.h"
#include "game/core/ObjectMediator.h"
#include "game/core/ObjectMenu.h"
#include "game/core/PlayerDrag.h"
#include "game/core/StoredData.h"
#include "game/core/TimeManager.h"
#include "game/core/Utility.h"
#include "game/core/ViewCamera.h"
#include "game/core/RefAs.h"

namespace game {

namespace {
constexpr float kAudioMinDistance = 5.0f;
// Every object starts at this temperature; it is also the ambient of a scene without
// environment settings.
constexpr float kDefaultAmbient = 20.0f;
// Cooling closes a share of the gap, so it never ends by itself: this close to ambient
// the object snaps to it and leaves the heat list.
constexpr float kAmbientSnap = 0.5f;
constexpr const char* kFireTag = "Fire";
}  // namespace

PhysicalBehaviour::PhysicalBehaviour() = default;
PhysicalBehaviour::PhysicalBehaviour(const PhysicalBehaviour& other) = default;
PhysicalBehaviour& PhysicalBehaviour::operator=(const PhysicalBehaviour& other) = default;
PhysicalBehaviour::~PhysicalBehaviour() = default;

// A function-local static exists from its first use, so the code that fills this hook can run at
// any point of start-up. While it is empty, bombBehaviour stays null.
std::function<engine::Ref<BombBehaviour>(PhysicalBehaviour&)>& PhysicalBehaviour::BombFinder() {
  static std::function<engine::Ref<BombBehaviour>(PhysicalBehaviour&)> finder;
  return finder;
}

void PhysicalBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Destroy", &PhysicalBehaviour::Destroy);
  t.Op("Flip", &PhysicalBehaviour::Flip);
  t.Op("ContextClick", &PhysicalBehaviour::ContextClick);
  t.Op("SetWiresActive", &PhysicalBehaviour::SetWiresActive);
  t.Op("SetCollisionLayer", &PhysicalBehaviour::SetCollisionLayer);
}

// ---- creation, start, frames ----

void PhysicalBehaviour::Awake() {
  // OnDestroy takes the object out again through BodySelection::Leave.
  if (isSelectable) BodySelection::units.push_back(this);
  engine::AudioSource* source = gameObject()->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->SetSpatialBlend(1.0f);
  source->dopplerLevel = 0.0f;
  source->SetMinDistance(kAudioMinDistance);
  audioSource = source;
  tr = transform();
  rb = GetComponent<engine::Rigidbody2D>();
  if (rb) rb->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Discrete);
  if (pushDivide < 1) {
    // Pushes divide by it; a zero would throw the object away with an infinite force.
    engine::Log::Warning("PhysicalBehaviour on \"" + gameObject()->name + "\": pushDivide " +
                         std::to_string(pushDivide) + " is below 1, using 1");
    pushDivide = 1;
  }
  // Companions run before the start values are kept, so a scale, layer or drag they set in
  // OnPhysicalAwake counts as the start value.
  CacheCompanions();
  KeepStartValues();
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (clearParentOnSpawn) transform()->SetParent(nullptr, true);
  // Read after the optional detaching, so an object that left its parent on spawn remembers none.
  parent = transform()->parent();
  if (isDebris) ActionManager::AddDebris(gameObject());
  RejoinHeatList();
}

// A copy of a heated object (a fracture piece, a duplicate) is in no heat list and its
// glow belongs to the original; it finds its own overlay again by name on first need.
void PhysicalBehaviour::RejoinHeatList() {
  // A copied flag would still say registered, and AddHeat would then never put the copy into the
  // list.
  isHeatRegistered = false;
  heatGlow = nullptr;
  EnviromentSettings* environment = EnviromentSettings::Instance;
  float ambient = environment ? environment->ambientTemperature : kDefaultAmbient;
  HeatManager* manager = HeatManager::Instance();
  // A body at exactly 20 stays out even where the ambient differs, until AddHeat registers it.
  if (temperature == kDefaultAmbient || temperature == ambient || !manager) return;
  manager->Register(this);
  isHeatRegistered = true;
}

void PhysicalBehaviour::CacheCompanions() {
  // Cleared before the loop, because a companion may set it in OnPhysicalAwake and a later reset
  // would wipe that.
  living = nullptr;
  for (IPhysicalCompanion* companion : GetComponents<IPhysicalCompanion>()) companion->OnPhysicalAwake(*this);
  // A modular object assigned beforehand is kept; the components below are looked up afresh.
  if (!modularObject) modularObject = GetComponent<ModularObject>();
  lumbagableBehaviour = GetComponent<LumbagableObject>();
  destruction = GetComponent<DestructionBehaviour>();
  if (auto* fire = GetComponent<FireDamage>()) {
    fireDamage = fire;
    fire->physicalBehaviour = this;
  }
  const auto& findBomb = BombFinder();
  bombBehaviour = findBomb ? findBomb(*this) : nullptr;
}

void PhysicalBehaviour::KeepStartValues() {
  savedScale = transform()->localScale();
  // SetCollisionLayer compares child objects with this layer to find those that move along.
  startPhysicLayer = gameObject()->layer();
  if (!rb) return;
  startDrag = rb->drag();
  startAngularDrag = rb->angularDrag();
  startGravityScale = rb->gravityScale();
}

void PhysicalBehaviour::Start() {
  if (GlobalVars* vars = GlobalVars::Instance(); vars && audioSource)
    audioSource->outputAudioMixerGroup = vars->effectsMixerGroup;
  for (IPhysicalCompanion* companion : GetComponents<IPhysicalCompanion>()) companion->OnPhysicalStart(*this);
  tr = transform();
  SwitchDetectionWithSpeed();
}

void PhysicalBehaviour::OnEnable() {
  // The first enable comes before Start, which turns the switching on itself. This serves later
  // enables, after OnDisable has stopped it.
  if (started()) SwitchDetectionWithSpeed();
}

// Fast bodies tunnel through thin ones with discrete detection; continuous detection
// costs more, so it is only on while the body is fast and for a short while after.
void PhysicalBehaviour::SwitchDetectionWithSpeed() {
  engine::Rigidbody2D* body = rb.get();
  if (!body) return;
  if (isDynamicDetection) body->SwitchContinuousWhileFast(velocityThreshold, discreteReturnDelay);
  else body->StopSwitchingDetection();
}

bool PhysicalBehaviour::isContinuous() const {
  const engine::Rigidbody2D* body = rb.get();
  return body && body->switchedToContinuous();
}

void PhysicalBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  // A hit at exactly the threshold stays silent.
  if (collision.relativeVelocity.magnitude() <= velocityMagnitudeToPlay) return;
  if (collisionAudioClips.empty()) return;
  const auto& clip = collisionAudioClips[engine::Random::Range(0, static_cast<int>(collisionAudioClips.size()))];
  // With a gate, a hit is dropped while the gate reports playing. Otherwise the gate is given the
  // clip, and the sound still comes from this object's own source.
  if (MassiveSoundFix* gate = massiveSoundFix.get()) {
    if (gate->isPlaying) return;
    gate->SetAudioClip(clip);
  }
  MakeSound(clip);
}

// ---- operations ----

void PhysicalBehaviour::GetOwnColliders(std::vector<engine::Collider2D*>& result) const {
  result.clear();
  // Inactive children count too. A collider below a nested physical object finds that one first as
  // its parent and is left out.
  for (engine::Collider2D* c : GetComponentsInChildren<engine::Collider2D>(true))
    if (c->GetComponentInParent<PhysicalBehaviour>(true) == this) result.push_back(c);
}

void PhysicalBehaviour::SetCollisionLayer(int32_t layer) {
  for (engine::Collider2D* c : GetComponentsInChildren<engine::Collider2D>(true)) {
    engine::GameObject* owner = c->gameObject();
    // Only children on the old start layer follow. Going from layer 8 to 9, a child on 8 moves and
    // a child on 5 stays where it is.
    if (owner == gameObject() || owner->layer() != startPhysicLayer) continue;
    if (owner->GetComponentInParent<PhysicalBehaviour>(true) == this) owner->SetLayer(layer);
  }
  // Updated after the loop, which still compares with the old layer; the next call then finds the
  // moved children again.
  startPhysicLayer = layer;
  gameObject()->SetLayer(layer);
}

void PhysicalBehaviour::ContextClick() {
  ObjectMenu* menu = ObjectMenu::active;
  if (!menu) return;
  if (ObjectMenu::isContextOpened && !Utility::IsPointerOverUIObject()) menu->HideContextMenu();
  // The count is raised before the test, so the second press opens the menu, for the body that
  // received that press.
  if (++menu->contextClicks > 1) menu->ShowContextMenu(gameObject());
  StartCoroutine(ResetClicksAfterWindow());
}

// Every press runs its own reset and none is cancelled: the counter drops to 0 one
// window after the first press of a burst, whatever came after it.
engine::Routine PhysicalBehaviour::ResetClicksAfterWindow() {
  co_await engine::wait::SecondsRealtime(kDoublePressWindow);
  // The menu is looked up again because it may have gone during the wait.
  if (ObjectMenu::active) ObjectMenu::active->contextClicks = 0;
}

void PhysicalBehaviour::Push(float force, engine::Vec2 direction) {
  if (!rb) return;
  // Bounded again because the field can change after Awake. A force of 100 with a divide of 4 and
  // a multiply of 2 pushes with 50.
  float divide = static_cast<float>(std::max(pushDivide, 1));
  rb->AddForce(direction * (force / divide) * static_cast<float>(pushMultiply));
}

void PhysicalBehaviour::MakeSound(const engine::AudioClip::Ptr& clip) {
  if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void PhysicalBehaviour::Flip() {
  // With onlyEventCallOnFlip set, mirroring is left entirely to the listeners.
  if (!onlyEventCallOnFlip) Utility::FlipObject(transform());
  onFlip.Invoke();
}

void PhysicalBehaviour::SetContextButtons() {
  ObjectMenu::MakeEntry makeEntry = ObjectMenu::EntryMaker();
  if (!makeEntry) return;
  for (const StartButtons& entry : contextButtons) {
    // The entry is looked up again on the click: a component may have withdrawn it, and
    // listeners added in code live only in the stored record.
    engine::Ref<PhysicalBehaviour> self = this;
    // The click comes later, when the list may have grown or shrunk, so the action holds a copy
    // and not a reference into it.
    StartButtons key = entry;
    auto action = [self, key] {
      if (!self) return;
      for (StartButtons& e : self->contextButtons)
        if (e == key) {
          e.onClick.Invoke();
          // Leaving at once matters: a listener may change contextButtons, and going on with the
          // loop would then use invalid iterators.
          return;
        }
    };
    makeEntry(entry.buttonText, action, kContextButtonSiblingIndex, entry.customSiblingIndex, entry.siblingIndex,
              entry.createBorder, false);
  }
}

void PhysicalBehaviour::SetWiresActive(bool value) {
  isWiresDisabled = !value;
  for (auto& ref : connectedWires) {
    BodyLink* wire = BodyLink::Of(ref);
    // Data wires stay on; for pins there is no such exception.
    if (!wire || wire->isDataWire()) continue;
    wire->carrier()->SetActive(value);
    wire->isLocallyDisabledDisplay = !value;
  }
  for (auto& ref : connectedPins) {
    BodyLink* pin = BodyLink::Of(ref);
    if (!pin) continue;
    pin->carrier()->SetActive(value);
    pin->isLocallyDisabledDisplay = !value;
  }
}

void PhysicalBehaviour::Destroy() {
  // Switching off leads into OnDisable, which removes the whole set once its last part is off.
  if (disableInsteadDestroy) gameObject()->SetActive(false);
  else engine::Object::Destroy(gameObject());
}

void PhysicalBehaviour::LoadProperties(const SinglePropertyData& data, const std::string& version) {
  // Looked up here as well, so that loading also works before Awake has filled the reference.
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
  if (rb) {
    rb->SetMass(data.mass);
    rb->SetGravityScale(data.gravity);
  }
  // Records older than 0.3.8 leave the maximum health of a living part as it is.
  if (ILiving* part = RefAs<ILiving>(living); part && Utility::IsVersionGreaterOrEqual(version, "0.3.8"))
    part->SetMaxHealth(data.health, true);
  if (data.enabled) return;
  // A coroutine needs an active object. An active one stays on until the end of the frame, an
  // inactive one is switched off directly.
  if (gameObject()->activeInHierarchy()) StartCoroutine(DeactivateAtEndOfFrame());
  else gameObject()->SetActive(false);
}

engine::Routine PhysicalBehaviour::DeactivateAtEndOfFrame() {
  co_await engine::wait::EndOfFrame();
  gameObject()->SetActive(false);
}

// ---- disable and destroy ----

void PhysicalBehaviour::OnDisable() {
  if (engine::Rigidbody2D* body = rb.get()) body->StopSwitchingDetection();
  if (disableInsteadDestroy) RemoveModularObjectWhenAllOff();
}

// A multi-part object whose parts were all switched off instead of destroyed is gone as
// a whole: the last part to go takes the set with it.
void PhysicalBehaviour::RemoveModularObjectWhenAllOff() {
  // The main object's set takes precedence; a part without a main object uses its own.
  ModularObject* modular = mainObject ? mainObject->modularObject.get() : modularObject.get();
  if (!modular) return;
  if (modular->gameObject()->activeSelf()) return;
  // activeSelf reads a part's own switch, so a part that is off merely because its parent is off
  // still counts as on and keeps the set.
  for (auto& part : modular->parts)
    if (part && part->gameObject()->activeSelf()) return;
  engine::Object::Destroy(gameObject());
  for (size_t i = 0; i < modular->parts.size(); ++i) {
    PhysicalBehaviour* part = modular->parts[i].get();
    if (!part) continue;
    engine::Object::Destroy(part->gameObject());
    if (i == 0) engine::Object::Destroy(modular->gameObject());
  }
}

void PhysicalBehaviour::OnDestroy() {
  // A drag on this object is ended first, in the way that fits paused or running time, so it does
  // not go on with a destroyed body.
  if (PlayerDrag::Holds(gameObject()) && PlayerDrag::active) {
    if (TimeManager::isPaused) PlayerDrag::active->EndPauseDrag(true);
    else PlayerDrag::active->EndDrag();
  }
  BodySelection::Leave(this);
  if (ViewCamera::Follows(transform())) ViewCamera::StopFollowing();
  if (ActionManager* registry = ActionManager::Instance()) registry->RemoveFromHash(gameObject());
  // The mediator's root stands for the same item and would otherwise stay behind empty-handed.
  if (objectMediator) engine::Object::Destroy(objectMediator->gameObject());
}

// ---- heat ----

float PhysicalBehaviour::ThermalConductivity() const {
  // HeatTransferTick joins two of these by their geometric mean: metal on wood gives the root of
  // 1.0 * 0.3, about 0.55.
  switch (materialType) {
    case MaterialType::Wood: return 0.3f;
    case MaterialType::Metal: return 1.0f;
    case MaterialType::Flesh: return 0.5f;
    case MaterialType::Brick: return 0.2f;
    case MaterialType::Glass: return 0.3f;
    default: return 0.4f;
  }
}

// A body lighter than 0.1 would swing wildly with every exchange.
float PhysicalBehaviour::HeatCapacity() const { return rb ? std::max(rb->mass(), 0.1f) : 1.0f; }

// Metal closes its gap to the air at 0.4 of the usual rate, so it stays hot longer. CoolDownTick
// leaves this factor out while the body burns.
float PhysicalBehaviour::AirCoolingMultiplier() const { return materialType == MaterialType::Metal ? 0.4f : 1.0f; }

void PhysicalBehaviour::AddHeat(float amount) {
  // The amount is in degrees, not energy: callers divide by the heat capacity before they pass it.
  temperature += amount;
  if (!isHeatRegistered) {
    // Scenes without a heat manager (the editors) keep the temperature unstepped.
    if (HeatManager* manager = HeatManager::Instance()) {
      manager->Register(this);
      isHeatRegistered = true;
    }
  }
  CheckIgnition();
  UpdateHeatGlow();
}

void PhysicalBehaviour::HeatTowards(float sourceTemperature, float conductance, float deltaTime) {
  float gap = sourceTemperature - temperature;
  if (gap <= 0) return;
  // A source at 500, a body at 100, conductance 0.5, a step of 0.02 and capacity 2 give 400 * 0.5
  // * 0.02 / 2 = 2 degrees. The bound by the gap keeps a long step from passing the source.
  AddHeat(std::min(gap, gap * conductance * deltaTime / HeatCapacity()));
}

void PhysicalBehaviour::HeatTransferTick(float deltaTime) {
  if (!rb) return;
  float capacity = HeatCapacity();
  rb->GetContacts(heatContactFilter, heatContactBuffer);
  // A body touched through two of its colliders is handled twice, each time with the gap as it
  // stands by then.
  for (engine::Collider2D* collider : heatContactBuffer) {
    if (!collider) continue;
    PhysicalBehaviour* other = collider->GetComponentInParent<PhysicalBehaviour>(true);
    if (!other || other == this) continue;
    if (const ILiving* part = RefAs<ILiving>(other->living); part && part->HasWounds())
      BurnSkinAt(other, collider, deltaTime);
    float gap = temperature - other->temperature;
    // Heat leaves from the hotter side only, so a pair in which both are stepped does not exchange
    // it twice.
    if (gap <= 0) continue;
    float otherCapacity = other->HeatCapacity();
    float k = std::sqrt(ThermalConductivity() * other->ThermalConductivity());
    // The second bound is the flow that would leave both at the same temperature.
    float flow = std::min(k * HeatConductance * gap * deltaTime, capacity * gap * otherCapacity / (capacity + otherCapacity));
    // With capacities 2 and 1 at 100 and 40 degrees the second bound is 2 * 60 * 1 / 3 = 40. The
    // other gains 40, this one loses 20, and both stand at 80.
    other->AddHeat(flow / otherCapacity);
    temperature -= flow / capacity;
  }
}

// Skin burns at any temperature difference: the body part decides what a touch does.
void PhysicalBehaviour::BurnSkinAt(PhysicalBehaviour* part, engine::Collider2D* collider, float deltaTime) {
  engine::Vec3 centre = collider->bounds().center;
  // The touching spot is found in two steps: the point of this body nearest to the collider's
  // centre, then the point of the collider nearest to that.
  engine::Vec2 near = rb->ClosestPoint({centre.x, centre.y});
  RefAs<ILiving>(part->living)->ContactBurn(collider->ClosestPoint(near), temperature, deltaTime);
}

void PhysicalBehaviour::CoolDownTick(float deltaTime) {
  EnviromentSettings* environment = EnviromentSettings::Instance;
  float ambient = environment ? environment->ambientTemperature : kDefaultAmbient;
  bool burning = fireDamage && fireDamage->isBurning;
  float target = burning ? fireDamage->FlameTemperature() : ambient;
  float rate = burning ? BurningHeatRate : coolingRate * AirCoolingMultiplier();
  if (isSumberged) rate *= SubmergedCoolingMultiplier;
  // At 220 degrees with an ambient of 20 and a share of 0.1, one step leads to 200. The share is
  // capped at 1, so a long step lands on the target instead of beyond it.
  temperature += (target - temperature) * std::min(rate * deltaTime, 1.0f);
  // A burning body is kept in the list even near ambient, because the flame is still heating it.
  if (!burning && std::abs(temperature - ambient) < kAmbientSnap) {
    temperature = ambient;
    if (HeatManager* manager = HeatManager::Instance()) manager->Unregister(this);
    // Cleared together with the list entry, so the next AddHeat registers the body again.
    isHeatRegistered = false;
  }
  CheckIgnition();
  UpdateHeatGlow();
}

void PhysicalBehaviour::CheckIgnition() {
  FireDamage* fire = fireDamage.get();
  // This runs after heating and after cooling steps, so the test for isBurning keeps a fire from
  // being started over.
  if (fire && temperature >= fire->ignitionTemperature && !fire->isBurning) fire->StartBurning();
}

void PhysicalBehaviour::UpdateHeatGlow() {
  if (materialType != MaterialType::Metal) return;
  if (!heatGlow) {
    // The overlay is made only once the metal is hot enough. After that it gets each temperature,
    // lower ones too, so it can follow the cooling.
    if (temperature < HeatGlow::MinTemperature) return;
    heatGlow = HeatGlow::Create(spriteRenderer.get());
    if (!heatGlow) return;
  }
  heatGlow->SetTemperature(temperature);
}

void PhysicalBehaviour::OnParticleCollision(engine::GameObject* other) {
  // The frame time scales the heat of each report, and HeatTowards stops at the particle
  // temperature, so fire cannot heat a body beyond it.
  if (other && other->tag == kFireTag)
    HeatTowards(FireParticleTemperature, FireParticleConductance, engine::Time::deltaTime());
}

}  // namespace game
