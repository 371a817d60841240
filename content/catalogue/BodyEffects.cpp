#include "content/catalogue/BodyEffects.h"

#include <cmath>
#include <memory>

#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/catalogue/PropEffects.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/DynamicMaskChanger.h"
#include "game/core/FireDamage.h"
#include "game/core/LumbagableObject.h"
#include "game/core/ParticleDecal.h"
#include "game/core/ParticleZone.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/EntityConnection.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/SharpConnector.h"
#include "game/living/WoundBehaviour.h"
#include "game/masking/MaskedSprite.h"

using namespace engine;

namespace content {

namespace {

const Color kFreshBlood{0.62f, 0.03f, 0.03f, 1.0f};
const Color kDarkBlood{0.38f, 0.01f, 0.01f, 1.0f};
// Blood on top of the part it lands on, below held items and effects.
constexpr int kBloodParticleOrder = 25;
// Force a piercing shot spends to pass through one body part.
constexpr float kFleshPassStrength = 2.0f;
// A blow that bursts a part: three of the hardest knocks break it.
constexpr float kBurstHealth = 100.0f;
constexpr int kBurstPieces = 4;

// An irregular blot of `size` pixels: a disc with a ragged rim.
std::shared_ptr<Sprite> BlotSprite(int size, Color colour, uint32_t seed) {
  return PaintItemSprite(size, size, [=](int x, int y) {
    float c = (size - 1) / 2.0f;
    float dx = x - c, dy = y - c;
    float rim = c * (0.75f + 0.25f * std::sin(3.0f * std::atan2(dy, dx) + static_cast<float>(seed)));
    return dx * dx + dy * dy <= rim * rim ? Painter::Shade(colour, 0.9f + 0.04f * static_cast<float>((x + y) % 3))
                                          : Color::clear();
  });
}

// A decal clipped to the skin or cloth it is put on.
void BuildDecal(GameObject& root, std::shared_ptr<Sprite> look) {
  auto* renderer = root.AddComponent<SpriteRenderer>();
  renderer->sprite = std::move(look);
  root.AddComponent<game::MaskedSprite>();
}

// Drops that fall and die where they land; on a masked surface they leave a splat.
ParticleSystem* Drops(GameObject& root) {
  auto* drops = root.AddComponent<ParticleSystem>();
  drops->sortingOrder = kBloodParticleOrder;
  drops->main.startColor = MinMaxGradient(kFreshBlood, kDarkBlood);
  drops->main.gravityModifier = 1.0f;
  drops->main.simulationSpace = ParticleSimulationSpace::World;
  drops->main.stopAction = ParticleStopAction::Destroy;
  drops->shape.shapeType = ParticleShapeType::Cone;
  drops->collision.enabled = true;
  drops->collision.bounce = 0.0f;
  drops->collision.lifetimeLoss = 1.0f;
  drops->collision.radiusScale = 0.5f;
  root.AddComponent<game::ParticleDecal>()->decalPrefab = Templates::Get(kBloodSplat);
  return AsDrops(drops);
}

// Under water blood spreads as a slow cloud that fades.
ParticleSystem* Cloud(GameObject& root) {
  auto* cloud = root.AddComponent<ParticleSystem>();
  cloud->sortingOrder = kBloodParticleOrder;
  cloud->main.startColor = MinMaxGradient(kFreshBlood.WithAlpha(0.5f), kDarkBlood.WithAlpha(0.35f));
  cloud->main.startSpeed = MinMaxCurve(0.1f, 0.4f);
  cloud->main.startSize = MinMaxCurve(0.15f, 0.3f);
  cloud->main.startLifetime = MinMaxCurve(1.5f, 2.5f);
  cloud->main.gravityModifier = -0.02f;
  cloud->main.simulationSpace = ParticleSimulationSpace::World;
  cloud->main.stopAction = ParticleStopAction::Destroy;
  cloud->shape.shapeType = ParticleShapeType::Circle;
  cloud->shape.radius = 0.05f;
  cloud->colorOverLifetime.enabled = true;
  Gradient fade;
  fade.SetKeys({{Color::white(), 0.0f}, {Color::white(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  cloud->colorOverLifetime.color = MinMaxGradient(fade);
  cloud->sizeOverLifetime.enabled = true;
  cloud->sizeOverLifetime.size = MinMaxCurve(1.0f, AnimationCurve::Linear(0, 1, 1, 2.5f));
  return AsDust(cloud);
}

void BuildBloodHit(GameObject& root) {
  ParticleSystem* spray = Drops(root);
  spray->main.loop = false;
  spray->main.duration = 0.2f;
  spray->main.startLifetime = MinMaxCurve(0.5f, 0.9f);
  spray->main.startSpeed = MinMaxCurve(1.5f, 3.5f);
  spray->main.startSize = MinMaxCurve(0.04f, 0.08f);
  spray->emission.rateOverTime = 0.0f;
  spray->emission.bursts.push_back({0.0f, MinMaxCurve(12.0f, 20.0f), 1, 0.01f, 1.0f});
  spray->shape.angle = 35;
}

void BuildUnderwaterBloodHit(GameObject& root) {
  ParticleSystem* cloud = Cloud(root);
  cloud->main.loop = false;
  cloud->main.duration = 0.2f;
  cloud->emission.rateOverTime = 0.0f;
  cloud->emission.bursts.push_back({0.0f, MinMaxCurve(6.0f, 10.0f), 1, 0.01f, 1.0f});
}

// A bleeding effect belongs to the part it is put on: its zone lets it go where it would
// hang in the air beside the part.
void AddZone(GameObject& root, ParticleSystem* ps) {
  auto* zone = root.AddComponent<game::ParticleZone>();
  zone->_particleSystem = ps;
  zone->tr = root.transform();
}

// Runs until the bleeding system stops it when the wound clots.
void BuildBleedingWound(GameObject& root) {
  ParticleSystem* stream = Drops(root);
  stream->main.startLifetime = MinMaxCurve(1.0f, 1.5f);
  stream->main.startSpeed = MinMaxCurve(0.2f, 0.8f);
  stream->main.startSize = MinMaxCurve(0.035f, 0.06f);
  stream->emission.rateOverTime = 12.0f;
  stream->shape.angle = 25;
  AddZone(root, stream);
}

void BuildUnderwaterBleedingWound(GameObject& root) {
  ParticleSystem* cloud = Cloud(root);
  cloud->emission.rateOverTime = 6.0f;
  AddZone(root, cloud);
}

// The skin flashes under crackling arcs while the part is shocked.
std::shared_ptr<Material> ShockMaterial() {
  static std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>(*ElectricityMaterial());
    m->SetFloat("_SpriteVisibility", 0.8f);
    return m;
  }();
  return material;
}

// Blood and marks on the part are clipped to its picture. Once wounds paint into the part's
// own copy of it, the mask takes that copy, so that the holes they open hold no blood.
void AddMask(GameObject& part, SpriteRenderer* look, game::WoundBehaviour* wounds) {
  auto* mask = part.AddComponent<game::Mask>();
  mask->maskSprite = look->sprite;
  mask->spriteRenderer = look;
  if (!wounds) return;
  auto* changer = part.AddComponent<game::DynamicMaskChanger>();
  changer->mask = mask;
  wounds->onSpriteChanged.AddPersistent(changer, "SetMask");
}

void AddFire(GameObject& part, game::LivingBehaviour* living, game::HumanoidBehaviour* body, int32_t burningPose) {
  auto* fire = part.AddComponent<game::FireDamage>();
  fire->firePrefab = Templates::Get(kFireEffect)->transform();
  fire->livingBehaviour = living;
  fire->isHumanoid = body != nullptr;
  fire->humanoidBehaviour = body;
  fire->animationID = burningPose;
}

}  // namespace

void RegisterBodyEffects() {
  RegisterPropEffects();
  if (Templates::Has(kBloodSplat)) return;
  Templates::Register(kBloodSplat, [](GameObject& root) { BuildDecal(root, BlotSprite(6, kFreshBlood, 1)); });
  Templates::Register(kClothWoundMark, [](GameObject& root) { BuildDecal(root, BlotSprite(5, kDarkBlood, 2)); });
  Templates::Register(kScorchMark, [](GameObject& root) { BuildDecal(root, BlotSprite(12, {0.08f, 0.07f, 0.06f, 0.7f}, 3)); });
  Templates::Register(kBloodHit, BuildBloodHit);
  Templates::Register(kUnderwaterBloodHit, BuildUnderwaterBloodHit);
  Templates::Register(kBleedingWound, BuildBleedingWound);
  Templates::Register(kUnderwaterBleedingWound, BuildUnderwaterBleedingWound);
}

void DressBodyPart(GameObject& part, game::HumanoidBehaviour* body, int32_t burningPose) {
  RegisterBodyEffects();
  auto* look = part.GetComponent<SpriteRenderer>();
  auto* physical = part.GetComponent<game::PhysicalBehaviour>();
  auto* living = part.GetComponent<game::LivingBehaviour>();
  auto* wounds = part.GetComponent<game::WoundBehaviour>();
  if (look) AddMask(part, look, wounds);
  auto* connector = part.AddComponent<game::SharpConnector>();
  connector->createTrigger = true;
  connector->physicalBehaviour = physical;
  part.AddComponent<game::LumbagableObject>()->strength = kFleshPassStrength;
  if (living) {
    living->hitParticle = Templates::Get(kBloodHit);
    living->underwaterHitParticle = Templates::Get(kUnderwaterBloodHit);
    living->decal = Templates::Get(kBloodSplat);
    living->woundDecal = Templates::Get(kClothWoundMark);
  }
  if (wounds) {
    wounds->woundParticle = Templates::Get(kBleedingWound);
    wounds->underwaterWoundParticle = Templates::Get(kUnderwaterBleedingWound);
  }
  if (auto* node = part.GetComponent<game::EntityConnection>()) node->electricMaterial = ShockMaterial();
  AddFire(part, living, body, burningPose);
}

void MakeBurstable(GameObject& part) {
  RegisterBodyEffects();
  auto* burst = part.AddComponent<game::DestructionBehaviour>();
  burst->destructionHealth = kBurstHealth;
  // Only the damage table's hardest rows break it, never a plain contact.
  burst->damageByCollsiion = false;
  burst->fractureOnDestruct = true;
  burst->fractureCount = kBurstPieces;
  // The rest of the body stays; the part itself goes out of sight.
  burst->deactivateOnDestroy = true;
  if (auto* physical = part.GetComponent<game::PhysicalBehaviour>()) physical->destruction = burst;
}

}  // namespace content
