/*
 * Builds three air-borne props and puts them in the catalogue: each has a painting function for
 * its picture and a builder that turns an empty root object into the prop. Registration ties the
 * builder to a template name, and the catalogue entry uses the same name with a freshly painted
 * copy of the picture. The crate and the umbrella share the canopy child and the braking
 * component, but the crate hands both to a parachute component, while the umbrella drives its
 * canopy through an animator. Pictures are computed per pixel, with y counted from the bottom.
 */
#include "content/catalogue/AirItems.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/catalogue/ItemBuilding.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/core/ItemAPI.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/ParachuteBehaviour.h"
#include "game/items/weapons/UmbrellaBehaviour.h"
#include "game/items/weapons/WingBehavior.h"
#include "game/items/weapons/AirfoilBehaviour.h"
#include "game/scene/ItemCatalogue.h"

using namespace engine;
using engine::Color;

namespace content {

namespace {

constexpr const char* kWing = "Wing";
constexpr const char* kParachuteCrate = "Parachute Crate";
constexpr const char* kUmbrella = "Umbrella";

// A thick-nosed airfoil seen from the side, nose to the right.
std::shared_ptr<Sprite> WingSprite() {
  constexpr int w = 64, h = 10;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    float u = (x + 0.5f) / w;  // 0 at the tail, 1 at the nose
    // The product of the roots is largest at mid-length, where the thickness is 0.45 * 0.5 * 2.2 +
    // 0.08 = 0.575. The distance t is doubled to match, so the middle column is filled from row 2
    // to row 7 of 10, and the ends shrink to a couple of rows.
    float thickness = 0.45f * std::sqrt(std::max(0.0f, 1.0f - u)) * std::sqrt(u) * 2.2f + 0.08f;
    float centre = 0.42f + 0.12f * u;
    float t = std::fabs((y + 0.5f) / h - centre) * 2;
    if (t > thickness) return Color::clear();
    float light = 0.75f + 0.35f * ((y + 0.5f) / h);
    bool rivet = x % 8 == 4 && std::abs(y - 5) < 1;
    return Painter::Shade(rivet ? Color{0.45f, 0.48f, 0.52f} : Color{0.72f, 0.75f, 0.8f}, light);
  });
}

std::shared_ptr<Sprite> CanopySprite() {
  constexpr int w = 64, h = 24;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h;
    // The upper half of an ellipse, with its flat edge made by clearing the two lowest rows: row 1
    // gives dy = 1.5 / 24 = 0.0625, below 0.08, and row 2 gives 0.104.
    if (dx * dx + dy * dy * 1.1f > 1 || dy < 0.08f) return Color::clear();
    bool stripe = (x / 8) % 2 == 0;
    return Painter::Shade(stripe ? Color{0.86f, 0.22f, 0.18f} : Color{0.95f, 0.93f, 0.88f}, 0.85f + 0.2f * dy);
  });
}

std::shared_ptr<Sprite> CrateSprite() {
  constexpr int w = 24, h = 24;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    bool frame = x < 2 || y < 2 || x > w - 3 || y > h - 3;
    // Columns 11 to 13, a band three pixels wide down the middle.
    bool strap = std::abs(x - w / 2) < 2;
    Color canvas{0.46f, 0.52f, 0.32f};
    float grain = 0.9f + 0.15f * Painter::SmoothNoise(float(x), float(y), 3.0f, 41);
    if (frame || strap) return Painter::Shade({0.3f, 0.33f, 0.2f}, grain);
    return Painter::Shade(canvas, grain);
  });
}

// The umbrella folded along its shaft; opening shows the canopy over it.
std::shared_ptr<Sprite> UmbrellaSprite() {
  constexpr int w = 8, h = 40;
  return PaintItemSprite(w, h, [](int x, int y) -> Color {
    bool shaft = x == 3 || x == 4;
    // The crook is the bottom row from column 1 to 4 plus column 1 up to row 4, a hook open at the
    // top.
    bool handle = y < 5 && (x <= 4 && x >= 1) && (y == 0 || x == 1);
    // The cloth widens upwards, from the two shaft columns at row 15 to all eight from row 35. It
    // is tested before the shaft, so it hides the shaft there.
    bool folded = y > 14 && std::abs(x - 3.5f) < (y - 14) * 0.15f + 0.5f;
    if (folded) return Painter::Shade({0.18f, 0.2f, 0.45f}, 0.8f + 0.02f * (y % 5));
    if (shaft || handle) return {0.3f, 0.25f, 0.2f};
    return Color::clear();
  });
}

// The child's name is also the path by which the umbrella's animation clips find it, so the two
// must change together. It is created active, and a builder that wants it hidden at first must
// switch it off.
GameObject* Canopy(GameObject& root, Vec3 at) {
  GameObject* canopy = GameObject::Create("Canopy", root.transform());
  canopy->transform()->SetLocalPosition(at);
  auto* r = canopy->AddComponent<SpriteRenderer>();
  r->sprite = CanopySprite();
  r->sortingOrder = 1;
  return canopy;
}

void BuildWing(GameObject& root) {
  BuildItemBody(root, WingSprite(), game::MaterialType::Metal, 4);
  auto* wing = root.AddComponent<game::WingBehavior>();
  // Matches the picture: 64 pixels at 32 to the unit.
  wing->chordLength = 2;
  wing->span = 1;
}

void BuildParachuteCrate(GameObject& root) {
  BuildItemBody(root, CrateSprite(), game::MaterialType::Wood, 6);
  GameObject* canopy = Canopy(root, {0, 1.4f, 0});
  // Made before the parachute component, which needs the pointer to it.
  auto* umbrella = root.AddComponent<game::UmbrellaBehaviour>();
  umbrella->maxDescentSpeed = 3;
  auto* parachute = root.AddComponent<game::ParachuteBehaviour>();
  parachute->parachuteObject = canopy;
  parachute->umbrella = umbrella;
}

// The canopy springs open over the folded picture and shuts again.
std::shared_ptr<AnimatorController> UmbrellaController() {
  auto open = std::make_shared<AnimationClip>();
  open->name = "Open";
  open->SetSteps(AnimatedProperty::Active("Canopy"), {{0, 1}});
  // The width grows from 0.2 to 1 over 0.2 seconds. The closed clip need not reset it, because it
  // hides the canopy and the next opening starts again from 0.2.
  open->SetCurve(AnimatedProperty::LocalScaleX("Canopy"), AnimationCurve::EaseInOut(0, 0.2f, 0.2f, 1));
  auto closed = std::make_shared<AnimationClip>();
  closed->name = "Closed";
  closed->SetSteps(AnimatedProperty::Active("Canopy"), {{0, 0}});
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter("Open", AnimatorParameterType::Trigger);
  c->AddParameter("Close", AnimatorParameterType::Trigger);
  int shut = c->AddState("Closed", closed), opened = c->AddState("Opened", open);
  c->AddTransition(shut, opened).When(AnimatorConditionMode::If, "Open");
  c->AddTransition(opened, shut).When(AnimatorConditionMode::If, "Close");
  return c;
}

// Activation opens and shuts it; the umbrella's own component does the braking while open.
void BuildUmbrella(GameObject& root) {
  BuildItemBody(root, UmbrellaSprite(), game::MaterialType::Metal, 1);
  GameObject* canopy = Canopy(root, {0, 0.55f, 0});
  // Agrees with the closed clip, so the umbrella starts out folded.
  canopy->SetActive(false);
  auto* animator = root.AddComponent<Animator>();
  animator->controller = UmbrellaController();
  auto* umbrella = root.AddComponent<game::UmbrellaBehaviour>();
  umbrella->animator = animator;
  // The method is given by name, so the compiler will not notice if it is renamed.
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(umbrella, "Interact");
  // Twelve pixels below the centre of a 40-pixel picture is row 8, between the crook and the
  // cloth.
  MakeHoldable(root, {0, -12 / 32.0f});  // the shaft above the crook
}

}  // namespace

void RegisterAirItems() {
  Templates::Register(kWing, BuildWing);
  Templates::Register(kParachuteCrate, BuildParachuteCrate);
  Templates::Register(kUmbrella, BuildUmbrella);
  AddCatalogueItem(kWingId, kWing, "A wing that lifts whatever it carries. Throw it fast.", WingSprite(), game::ItemCategory::Transport);
  AddCatalogueItem(kParachuteCrateId, kParachuteCrate, "A supply crate whose parachute opens when it falls fast.", CrateSprite(), game::ItemCategory::Transport);
  AddCatalogueItem(kUmbrellaId, kUmbrella, "An umbrella. Activate it to open it and float down slowly.", UmbrellaSprite(), game::ItemCategory::Transport);
}

}  // namespace content
