#include "content/catalogue/PropDebris.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/catalogue/PropEffects.h"
#include "content/sounds/CollisionSounds.h"
#include "content/sprites/EffectSprites.h"
#include "content/sprites/Painter.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/DebrisPackBehaviour.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/FireDamage.h"
#include "game/core/GroundCollisionParticle.h"
#include "game/core/PhysicalBehaviour.h"

using namespace engine;

namespace content {

namespace {
// A crate breaks at a contact impulse of this many times its mass (a crash at some 25 m/s,
// harder than a kick from the impulse generator), and after this much damage from shots
// and blasts.
constexpr float kSplinterImpulsePerKg = 25.0f;
constexpr float kWoodHealth = 80.0f;
// Landings faster than about 3 m/s (squared relative speed) raise dust.
constexpr float kDustLandingSpeedSquared = 9.0f;

struct Piece {
  Vec2 at;  // local units from the broken prop's origin
  std::shared_ptr<Sprite> sprite;
};

// A sliver of glass, `width` by `height` pixels, its side and tip cut at slants that
// differ for each seed. The cuts are straight so that each shard stays one convex piece
// in the physics world: a pile of broken panes is many shards.
std::shared_ptr<Sprite> ShardSprite(int width, int height, uint32_t seed) {
  float bottomEdge = 0.35f + 0.45f * Painter::Noise(0, 0, seed);
  float topEdge = 0.25f + 0.45f * Painter::Noise(1, 0, seed);
  float tipDrop = 0.45f * Painter::Noise(2, 0, seed);
  return PaintItemSprite(width, height, [=](int x, int y) -> Color {
    float up = static_cast<float>(y) / static_cast<float>(height);
    float across = static_cast<float>(x) / static_cast<float>(width);
    float edge = (bottomEdge + (topEdge - bottomEdge) * up) * static_cast<float>(width);
    float tip = static_cast<float>(height) * (1.0f - tipDrop * across);
    if (static_cast<float>(x) > edge + 2 || static_cast<float>(y) > tip) return Color::clear();
    return {0.72f, 0.88f, 0.95f, 0.55f};
  });
}

std::shared_ptr<Sprite> PlankSprite(int width, uint32_t seed) {
  return PaintItemSprite(width, 6, [=](int x, int y) -> Color {
    float grain = 0.85f + 0.25f * Painter::SmoothNoise(x * 0.35f, y * 3.0f, 2.0f, seed);
    bool splintered = x > width - 4 && y > 1 + (x * 7 + static_cast<int>(seed)) % 4;
    if (splintered) return Color::clear();
    return Painter::Shade({0.70f, 0.49f, 0.27f}, y == 0 ? 0.7f : grain);
  });
}

// One loose piece of a pack: its own body and physical object, flagged as debris so the
// world registry lists it with the other debris.
Rigidbody2D* AddPiece(GameObject& pack, const Piece& piece, game::MaterialType material, float mass) {
  GameObject* go = GameObject::Create(pack.name + " Piece", pack.transform());
  go->transform()->SetLocalPosition({piece.at.x, piece.at.y, 0});
  BuildItemBody(*go, piece.sprite, material, mass, kPropOutlineTolerancePixels);
  go->GetComponent<game::PhysicalBehaviour>()->isDebris = true;
  return go->GetComponent<Rigidbody2D>();
}

void BuildPack(GameObject& root, const std::vector<Piece>& pieces, game::MaterialType material, float mass) {
  auto* pack = root.AddComponent<game::DebrisPackBehaviour>();
  for (const Piece& piece : pieces) pack->debris.push_back(AddPiece(root, piece, material, mass));
}

std::vector<Piece> GlassPieces() {
  std::vector<Piece> pieces;
  for (int i = 0; i < 4; ++i)
    pieces.push_back({{0, -0.45f + 0.3f * static_cast<float>(i)}, ShardSprite(8, 9, 300 + i)});
  return pieces;
}

std::vector<Piece> WoodPieces(bool burned) {
  std::vector<Piece> pieces;
  for (int i = 0; i < 4; ++i) {
    std::shared_ptr<Sprite> plank = PlankSprite(i % 2 ? 28 : 32, 400 + i);
    pieces.push_back({{0, -0.38f + 0.25f * static_cast<float>(i)}, burned ? CharredSprite(plank) : plank});
  }
  return pieces;
}

void BuildDust(GameObject& root) {
  ParticleSystem* dust = AsDust(OneShotBurst(root, 10, {0.62f, 0.58f, 0.52f, 0.6f}));
  dust->main.startSpeed = MinMaxCurve(0.3f, 0.9f);
  dust->main.startSize = MinMaxCurve(0.12f, 0.25f);
  dust->main.gravityModifier = -0.05f;  // the puff drifts up a little as it thins
  dust->shape.shapeType = ParticleShapeType::Circle;
  dust->shape.radius = 0.15f;
}

// A quick spray of bits thrown back from a shot.
void BuildSplash(GameObject& root) {
  ParticleSystem* drops = AsDrops(OneShotBurst(root, 16, {0.7f, 0.85f, 1.0f, 0.8f}));
  drops->main.startSpeed = MinMaxCurve(1.5f, 3.5f);
  drops->main.gravityModifier = 1.0f;
  drops->shape.shapeType = ParticleShapeType::Cone;
  drops->shape.angle = 25;  // a cone opens upwards, as flames rise
}

void BuildChips(GameObject& root, Color color, bool glowing) {
  ParticleSystem* chips = OneShotBurst(root, 8, color);
  chips->main.startSpeed = MinMaxCurve(1.5f, 4.0f);
  chips->main.startLifetime = MinMaxCurve(0.2f, 0.5f);
  chips->main.startSize = MinMaxCurve(0.03f, 0.07f);
  if (glowing) AsSparks(chips);
  else AsChips(chips);
}

const char* HitChips(game::MaterialType material) {
  switch (material) {
    case game::MaterialType::Metal: return kMetalSparks;
    case game::MaterialType::Wood: return kWoodChips;
    case game::MaterialType::Brick: return kStoneChips;
    case game::MaterialType::Glass: return kGlassChips;
    default: return nullptr;
  }
}

void Register(const char* name, void (*build)(GameObject&)) {
  if (!Templates::Has(name)) Templates::Register(name, build);
}
}  // namespace

void RegisterPropDebris() {
  Register(kGlassDebris, [](GameObject& root) { BuildPack(root, GlassPieces(), game::MaterialType::Glass, 0.3f); });
  Register(kWoodDebris, [](GameObject& root) { BuildPack(root, WoodPieces(false), game::MaterialType::Wood, 1.2f); });
  Register(kBurnedWoodDebris,
           [](GameObject& root) { BuildPack(root, WoodPieces(true), game::MaterialType::Wood, 1.0f); });
  Register(kLandingDust, BuildDust);
  Register(kMetalSparks, [](GameObject& root) { BuildChips(root, {1.0f, 0.8f, 0.35f, 1}, true); });
  Register(kWoodChips, [](GameObject& root) { BuildChips(root, {0.62f, 0.43f, 0.24f, 1}, false); });
  Register(kStoneChips, [](GameObject& root) { BuildChips(root, {0.6f, 0.4f, 0.33f, 1}, false); });
  Register(kWaterSplash, BuildSplash);
  Register(kGlassChips, [](GameObject& root) { BuildChips(root, {0.8f, 0.92f, 1.0f, 0.8f}, false); });
}

void MakeSplintering(GameObject& root, float mass) {
  RegisterPropDebris();
  auto* breaking = root.AddComponent<game::DestructionBehaviour>();
  breaking->strength = std::max(mass, 0.5f) * kSplinterImpulsePerKg;
  breaking->destructionHealth = kWoodHealth;
  breaking->destroySounds = CollisionSounds(game::MaterialType::Wood);
  breaking->debrisPrefab = Templates::Get(kWoodDebris);
  breaking->burnedDebrisPrefab = Templates::Get(kBurnedWoodDebris);
  breaking->fireDamage = root.GetComponent<game::FireDamage>();
}

void DressPropSurface(GameObject& root, game::MaterialType material) {
  RegisterPropDebris();
  auto* landing = root.AddComponent<game::GroundCollisionParticle>();
  landing->collisionParticle = Templates::Get(kLandingDust);
  landing->collisionForce = kDustLandingSpeedSquared;
  if (const char* chips = HitChips(material))
    if (auto* physical = root.GetComponent<game::PhysicalBehaviour>()) physical->hitParticle = Templates::Get(chips);
}

}  // namespace content
