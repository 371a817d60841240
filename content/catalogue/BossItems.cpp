/*
 * Builds three hand-held items from sprites painted in code and enters them in the catalogue. Each
 * builder fills the root object it is given: first a body with its picture, then a light or a
 * bomb, and last what makes it holdable. Both bombs share one activation path, an Interactable
 * that calls Interact on the bomb. RegisterBossItems ties builders, ids and icons together, then
 * locks two of the items by looking them up in the catalogue.
 */
#include "content/catalogue/BossItems.h"

#include <cmath>

#include "content/catalogue/Explosives.h"
#include "content/catalogue/ItemBuilding.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/core/RandomFlicker.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/scene/ItemCatalogue.h"

using namespace engine;

namespace content {

namespace {
constexpr const char* kPumpkinLantern = "Pumpkin Lantern";
constexpr const char* kMoonCandy = "Moon Candy";
constexpr const char* kMoonSummoningCharge = "Moon Summoning Charge";

// Squared distance of a pixel's centre from the ellipse's centre, scaled so that 1 is the outline:
// less is inside, more is outside. Adding 0.5 samples the middle of the pixel, not its corner.
// With centre 8 and radius 7, x = 14 contributes (6.5 / 7) squared, about 0.86.
float Ellipse(int x, int y, float cx, float cy, float rx, float ry) {
  float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
  return dx * dx + dy * dy;
}

std::shared_ptr<Sprite> PumpkinSprite() {
  return PaintItemSprite(24, 22, [](int x, int y) -> Color {
    // Rows count upward, so the stem stands on top. It is tested before the outline, which would
    // clear these pixels.
    if (x >= 11 && x <= 12 && y >= 18) return {0.3f, 0.42f, 0.18f, 1};
    if (Ellipse(x, y, 12, 9.5f, 11.5f, 9) > 1) return Color::clear();
    bool eye = (Ellipse(x, y, 7.5f, 12, 2.2f, 2) < 1) || (Ellipse(x, y, 16.5f, 12, 2.2f, 2) < 1);
    // Row 6 is the top of the mouth; leaving out x = 9 and x = 14 there makes two teeth.
    bool mouth = y >= 4 && y <= 6 && x >= 6 && x <= 17 && !((x == 9 || x == 14) && y == 6);
    if (eye || mouth) return {1, 0.82f, 0.3f, 1};
    // Vertical ribs: the factor swings between 0.7 and 1 and is brightest at x = 12.
    float ribs = 0.85f + 0.15f * std::cos((x - 12) * 0.9f);
    return {0.92f * ribs, 0.45f * ribs, 0.08f, 1};
  });
}

std::shared_ptr<Sprite> CandySprite() {
  return PaintItemSprite(22, 10, [](int x, int y) -> Color {
    // The wrapper fans out: its half-height is 1.9 pixels beside the sweet, at x = 4 or 17, and
    // 4.7 at the outer edges, which covers all ten rows.
    bool wrapper = (x < 5 || x > 16) && std::abs(y - 4.5f) < 1.2f + std::abs(x < 5 ? 5 - x : x - 16) * 0.7f;
    bool sweet = Ellipse(x, y, 11, 5, 6.5f, 4.5f) < 1;
    if (!wrapper && !sweet) return Color::clear();
    if (wrapper) return {0.85f, 0.85f, 0.95f, 1};
    // Halving x + y first makes the diagonal stripes two pixels wide: sums 8 and 9 are pink, 10
    // and 11 pale.
    bool stripe = ((x + y) / 2) % 2 == 0;
    return stripe ? Color{0.95f, 0.3f, 0.55f, 1} : Color{0.98f, 0.95f, 0.98f, 1};
  });
}

std::shared_ptr<Sprite> SummoningChargeSprite() {
  return PaintItemSprite(16, 16, [](int x, int y) -> Color {
    float r = Ellipse(x, y, 8, 7, 7, 7);
    // Row 13 of the cap lies inside the round body, where r is about 0.87, so the cap has to be
    // tested first.
    if (x >= 7 && x <= 8 && y >= 13) return {0.5f, 0.5f, 0.55f, 1};
    if (r > 1) return Color::clear();
    // As r is a squared distance, the band from 0.37 to 0.53 is a thin ring about 4.3 to 5.1
    // pixels from the centre.
    float glyph = std::abs(r - 0.45f) < 0.08f ? 1.0f : 0.0f;
    return glyph > 0 ? Color{0.65f, 0.85f, 1, 1} : Color{0.2f, 0.18f, 0.32f, 1};
  });
}

// The operation is bound by name, and the target must exist already, so builders add the bomb
// first.
void Activation(GameObject& root, Object* target) {
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(target, "Interact");
}

// A carved pumpkin with a candle in it: its light shines through the eyes and the mouth.
void BuildPumpkinLantern(GameObject& root) {
  BuildItemBody(root, PumpkinSprite(), game::MaterialType::Other, 3);
  GameObject* glow = GameObject::Create("Candle", root.transform());
  auto* light = glow->AddComponent<Light2D>();
  light->lightType = Light2DType::Point;
  light->color = {1, 0.6f, 0.2f, 1};
  light->pointLightInnerRadius = 0.3f;
  light->pointLightOuterRadius = 4;
  // The candle gutters: its light drops out for a moment now and then.
  root.AddComponent<game::RandomFlicker>()->target = glow;
  MakeHoldable(root);
}

// The moon boss's own candy: it goes off when it lands hard.
void BuildMoonCandy(GameObject& root) {
  BuildItemBody(root, CandySprite(), game::MaterialType::Other, 0.5f);
  game::BombBehaviour* bomb = AddExplosive(root, 4, 1800, 90);
  bomb->detonateByCollision = true;
  bomb->collisionDetonateThreshold = 4;
  bomb->collisionArmTime = {0.3f, 0.3f};
  bomb->explosionTime = 2;
  Activation(root, bomb);
  MakeHoldable(root);
}

// A charge with a moon rune: two seconds after activation it goes off like a bomb; set off
// in the moon cave, the cave answers.
void BuildMoonSummoningCharge(GameObject& root) {
  BuildItemBody(root, SummoningChargeSprite(), game::MaterialType::Metal, 2);
  game::BombBehaviour* bomb = AddExplosive(root, 4, 1500, 60);
  bomb->explosionTime = 2;
  Activation(root, bomb);
  MakeHoldable(root);
}

// An id the catalogue does not hold is passed over silently.
void Lock(int32_t id) {
  if (game::ItemData::Ptr item = game::ItemCatalogue::Find(id)) item->isLocked = true;
}
}  // namespace

void RegisterBossItems() {
  Templates::Register(kPumpkinLantern, BuildPumpkinLantern);
  Templates::Register(kMoonCandy, BuildMoonCandy);
  Templates::Register(kMoonSummoningCharge, BuildMoonSummoningCharge);
  AddCatalogueItem(kPumpkinLanternId, kPumpkinLantern, "A grinning lantern left by the Halloween boss.", PumpkinSprite(),
                   game::ItemCategory::Prop);
  AddCatalogueItem(kMoonCandyId, kMoonCandy, "The moon boss's candy. It bursts when it lands hard.", CandySprite(),
                   game::ItemCategory::Pyrotechnic);
  AddCatalogueItem(kMoonSummoningChargeId, kMoonSummoningCharge,
                   "A charge with a moon rune. Activate it and it goes off two seconds later.",
                   SummoningChargeSprite(), game::ItemCategory::Pyrotechnic);
  // Has to follow the AddCatalogueItem calls, or there would be no entry to lock. The summoning
  // charge stays open, since it is the way to reach the moon boss.
  Lock(kPumpkinLanternId);
  Lock(kMoonCandyId);
}

}  // namespace content
