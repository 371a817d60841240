/*
 * Builds two hovering drones that share one frame and registers them as templates and catalogue
 * items. BuildFrame does the common work: body, height parameter, propellers, indicator light,
 * rotor sounds, and the links from activation, the height value and the menu button to
 * DroneBehaviour. It returns that behaviour so that BuildDrone and BuildClawDrone can settle the
 * grappler, which is the one thing they differ in. The links name their operations as text, so
 * those names must match what DroneBehaviour offers.
 */
#include "content/catalogue/Drones.h"

#include <cmath>

#include "content/catalogue/ItemBuilding.h"
#include "content/sounds/ImpactSynth.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/DroneBehaviour.h"
#include "game/items/weapons/DroneGrappler.h"
#include "game/tools/ContextButton.h"

using namespace engine;

namespace content {

namespace {

constexpr const char* kDrone = "Drone";
constexpr const char* kClawDrone = "Claw Drone";

// Layers three tones over noise. The upper two lie slightly off whole multiples of the pitch, at
// 160 giving 321.6 and 483.2 instead of 320 and 480, which roughens the tone. The decay times
// equal the clip's length, so a longer clip also fades more slowly.
AudioClip::Ptr Buzz(float pitch, float length, uint32_t seed) {
  ImpactSynth::Recipe r;
  r.partials = {{pitch, 0.5f, length}, {pitch * 2.01f, 0.3f, length}, {pitch * 3.02f, 0.2f, length}};
  r.noiseAmplitude = 0.2f;
  r.noiseDecay = length;
  r.noiseDarkness = 0.5f;
  r.length = length;
  return ImpactSynth::Render("rotor", r, seed);
}

std::shared_ptr<Sprite> FrameSprite() {
  return PaintItemSprite(64, 14, [](int x, int y) -> Color {
    bool arms = y >= 9 && y < 11;
    bool body = x >= 22 && x < 42 && y < 11;
    // The two column ranges mirror each other about the middle of the 64 columns: 6 to 8 on the
    // left, 55 to 57 on the right.
    bool mast = (x >= 6 && x < 9 || x >= 55 && x < 58) && y >= 9 && y < 14;
    bool legs = (x == 24 || x == 39) && y < 3;
    // The body is tested before the arms, so it covers the middle of the bar that runs the full
    // width.
    if (body) return Painter::Shade({0.2f, 0.22f, 0.25f}, 0.8f + 0.03f * y);
    if (arms || mast || legs) return {0.12f, 0.12f, 0.13f};
    return Color::clear();
  });
}

std::shared_ptr<Sprite> BladeSprite() {
  return PaintItemSprite(24, 2, [](int, int) { return Color{0.6f, 0.62f, 0.65f, 0.85f}; });
}

std::shared_ptr<Sprite> JawSprite() {
  return PaintItemSprite(3, 14, [](int, int y) -> Color { return Painter::Shade({0.35f, 0.35f, 0.38f}, 0.8f + 0.02f * y); });
}

game::DroneBehaviour* BuildFrame(GameObject& root) {
  BuildItemBody(root, FrameSprite(), game::MaterialType::Metal, 5);
  // The parameter is made before the drone because the drone keeps a pointer to it, and its change
  // event is then linked back to the drone. It starts at 3 within 0 to 200.
  auto* height = root.AddComponent<game::ParameterBehaviour>();
  height->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  height->hasFloatParameter = true;
  height->floatChangingText = "Height";
  height->_float = 3;
  height->minValue = 0;
  height->maxValue = 200;
  auto* drone = root.AddComponent<game::DroneBehaviour>();
  drone->parameterBehaviour = height;
  drone->rb = root.GetComponent<Rigidbody2D>();
  height->onFloatChanged.AddPersistent(drone, "UpdateHoverHeight");
  int i = 0;
  for (float x : {-0.78f, 0.78f}) {
    GameObject* blade = GameObject::Create("Propeller", root.transform());
    blade->transform()->SetLocalPosition({x, 0.24f, 0});
    auto* look = blade->AddComponent<SpriteRenderer>();
    look->sprite = BladeSprite();
    // These three lists run in parallel: an index means the same propeller in each, so a new
    // propeller needs an entry in all of them.
    drone->propellers.push_back(blade->transform());
    drone->propellerRenderers.push_back(look);
    // The left propeller is index 0 and gets false, the right one is index 1 and gets true, so the
    // two turn opposite ways.
    drone->reversePropellerDirection.push_back(i++ == 1);
  }
  GameObject* light = GameObject::Create("Indicator", root.transform());
  light->transform()->SetLocalPosition({0, 0.05f, 0});
  auto* dot = light->AddComponent<SpriteRenderer>();
  dot->sprite = PaintItemSprite(2, 2, [](int, int) { return Color{0.2f, 1.0f, 0.3f}; });
  dot->sortingOrder = 3;
  light->SetActive(false);
  drone->indicator = light;
  drone->startSound = Buzz(160, 0.4f, 724);
  drone->loopSound = Buzz(180, 1.0f, 725);
  drone->stopSound = Buzz(120, 0.4f, 726);
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(drone, "Interact");
  game::ContextButton::StartButtons control;
  control.buttonText = "Control";
  control.onClick.AddPersistent(drone, "Control");
  root.GetComponent<game::PhysicalBehaviour>()->contextButtons.push_back(std::move(control));
  return drone;
}

void BuildDrone(GameObject& root) {
  game::DroneBehaviour* drone = BuildFrame(root);
  // Cleared here because BuildFrame leaves the flag at its default and this drone is given no
  // grappler.
  drone->hasGrappler = false;
}

// Two jaws hang under the frame; their tips close on what lies between them.
void BuildClawDrone(GameObject& root) {
  game::DroneBehaviour* drone = BuildFrame(root);
  auto* claw = root.AddComponent<game::DroneGrappler>();
  claw->grapplerRoot = root.GetComponent<Rigidbody2D>();
  claw->clawTipRadius = 0.06f;
  // Each jaw hangs from an empty arm at its upper end, so turning the arm swings picture and tip
  // together about that hinge. The tip sits 0.42 below the hinge, which is 0.62 below the middle
  // of the drone.
  auto jaw = [&](float x) {
    GameObject* arm = GameObject::Create("Jaw", root.transform());
    arm->transform()->SetLocalPosition({x, -0.2f, 0});
    GameObject* look = GameObject::Create("Jaw look", arm->transform());
    look->transform()->SetLocalPosition({0, -0.2f, 0});
    look->AddComponent<SpriteRenderer>()->sprite = JawSprite();
    GameObject* tip = GameObject::Create("Tip", arm->transform());
    tip->transform()->SetLocalPosition({0, -0.42f, 0});
    return std::pair{arm->transform(), tip->transform()};
  };
  auto [left, leftTip] = jaw(-0.2f);
  auto [right, rightTip] = jaw(0.2f);
  claw->leftClaw = left;
  claw->leftClawTip = leftTip;
  claw->rightClaw = right;
  claw->rightClawTip = rightTip;
  // Collects the colliders of the whole drone, inactive children included, so that the claw does
  // not grab its own frame. Parts with colliders have to be added before this line, or the list
  // misses them.
  for (Collider2D* c : root.GetComponentsInChildren<Collider2D>(true)) claw->ignoredColliders.push_back(c);
  drone->grappler = claw;
}

}  // namespace

// Both catalogue entries use the bare frame as their picture, so they are told apart by name and
// text.
void RegisterDrones() {
  Templates::Register(kDrone, BuildDrone);
  Templates::Register(kClawDrone, BuildClawDrone);
  using game::ItemCategory;
  AddCatalogueItem(kDroneId, kDrone, "Activate it to hover at the height set in its menu; \"Control\" flies it by joystick.",
                   FrameSprite(), ItemCategory::Transport);
  AddCatalogueItem(kClawDroneId, kClawDrone, "A drone with a claw that grabs what it closes on while you fly it.",
                   FrameSprite(), ItemCategory::Transport);
}

}  // namespace content
