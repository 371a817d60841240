/*
 * Builds the liquids, the vessels, mixer and bottles that hold them, and their catalogue entries.
 * A liquid kind is one row of a table: the row becomes a portion template, and bottles, body parts
 * and the mixer reach a kind by looking that template up by name. The kinds must therefore be
 * registered before the other builders run, so both public functions begin with that step. Vessels
 * share one builder driven by a spec, and the mixer is such a vessel with a rotor and recipes
 * added. Event handlers are bound by method name as a string, so a renamed method needs its string
 * changed here too.
 */
#include "content/catalogue/Liquids.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/PropEffects.h"
#include "content/sprites/PropSprites.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/Interactable.h"
#include "game/core/IgnoreParentScale.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/StoredData.h"
#include "game/items/devices/LiquidBehaviour.h"
#include "game/items/devices/LiquidContainer.h"
#include "game/items/devices/LiquidMixer.h"
#include "game/items/devices/LiquidSource.h"
#include "game/items/devices/LiquidZone.h"
#include "game/living/AdrenalineSyringe.h"
#include "game/living/HealingSyringe.h"
#include "game/living/InvulnerabilitySyringe.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/PoisonSyringe.h"
#include "game/living/RegenerationSyringe.h"
#include "game/living/VirusSyringe.h"
#include "game/masking/Mask.h"
#include "game/masking/MaskedSprite.h"
#include "game/scene/ItemCatalogue.h"
#include "game/tools/ContextButton.h"

using namespace engine;

namespace content {

namespace {

// A portion is a soft disc: on the water camera's screen overlapping discs merge into one
// body of liquid. Its collider is a little smaller than what shows.
constexpr int kPortionPixels = 16;
constexpr float kPortionRadius = 0.06f;
constexpr float kPortionMass = 0.02f;
constexpr int kLabelOrder = 30;
// The vessel's inner parts: the pointer presses the vessel itself.
constexpr int kIgnoreRaycastLayer = 2;
constexpr float kLabelUnits = 100.0f;
// A full body part takes in what it is given: its units are the body's blood.
constexpr float kLivingCapacity = 10000.0f;

// `kind` becomes the id on the portion and `name` becomes the template's name, so both have to be
// unique among the rows.
struct KindSpec {
  LiquidKind kind;
  const char* name;
  Color color;
  std::function<Component*(GameObject&)> effect;  // null: no effect
  int32_t cooldown;
  bool isBlood;
};

// Defers the work: the component is added when a portion is built, so each portion template gets
// an effect on its own object instead of sharing one.
template <typename Effect>
std::function<Component*(GameObject&)> EffectOf() {
  return [](GameObject& root) -> Component* { return root.AddComponent<Effect>(); };
}

// A function-local static, built on first use and never changed after, so references to its rows
// stay valid; RegisterKinds keeps such references in its builders. A new enum value also needs a
// row here, or lookups by that kind find nothing.
const std::vector<KindSpec>& Kinds() {
  static const std::vector<KindSpec> kinds = {
      {LiquidKind::Water, "Liquid Water", {0.25f, 0.55f, 0.95f, 1}, nullptr, 0, false},
      {LiquidKind::Blood, "Liquid Blood", {0.6f, 0.02f, 0.02f, 1}, nullptr, 0, true},
      {LiquidKind::Healing, "Liquid Healing", {0.3f, 0.9f, 0.4f, 1}, EffectOf<game::HealingSyringe>(), 3, false},
      {LiquidKind::Poison, "Liquid Poison", {0.45f, 0.2f, 0.6f, 1}, EffectOf<game::PoisonSyringe>(), 3, false},
      {LiquidKind::Adrenaline, "Liquid Adrenaline", {0.95f, 0.85f, 0.2f, 1}, EffectOf<game::AdrenalineSyringe>(), -1,
       false},
      {LiquidKind::Acid, "Liquid Acid", {0.6f, 1.0f, 0.1f, 1}, EffectOf<game::VirusSyringe>(), 3, false},
      {LiquidKind::Mixed, "Liquid Mixed", {1, 1, 1, 1}, nullptr, 0, false},
  };
  return kinds;
}

std::string KindTemplate(LiquidKind kind) {
  for (const KindSpec& spec : Kinds())
    if (spec.kind == kind) return spec.name;
  return {};
}

// Painted once and shared by the kinds: it is white, and the renderer supplies the colour. Alpha
// is (1 - d) squared, d being the squared distance from the centre in radii. With a radius of 8
// pixels, pixel (8, 8) has d of about 0.008 and alpha 0.98, while (0, 8) has d of about 0.88 and
// alpha 0.01, so the disc fades out before its rim.
std::shared_ptr<Sprite> PortionSprite() {
  static std::shared_ptr<Sprite> sprite = PaintItemSprite(kPortionPixels, kPortionPixels, [](int x, int y) -> Color {
    float r = kPortionPixels / 2.0f;
    float dx = (x + 0.5f - r) / r, dy = (y + 0.5f - r) / r;
    float d = dx * dx + dy * dy;
    if (d >= 1) return Color::clear();
    float a = (1 - d) * (1 - d);
    return {1, 1, 1, a};
  });
  // Smooth, so that merged portions have a smooth edge.
  if (sprite) sprite->texture()->SetFilterMode(FilterMode::Bilinear);
  return sprite;
}

void BuildPortion(GameObject& root, const KindSpec& spec) {
  root.SetLayer(game::LiquidBehaviour::kLiquidLayer);
  auto* renderer = root.AddComponent<SpriteRenderer>();
  renderer->sprite = PortionSprite();
  renderer->color = spec.color;
  auto* body = root.AddComponent<Rigidbody2D>();
  body->SetMass(kPortionMass);
  auto* collider = root.AddComponent<CircleCollider2D>();
  collider->SetRadius(kPortionRadius);
  auto* masked = root.AddComponent<game::MaskedSprite>();
  // A fresh portion starts unmasked; the liquid gets the pointer below, so this can be switched on
  // later.
  masked->SetEnabled(false);
  auto* liquid = root.AddComponent<game::LiquidBehaviour>();
  liquid->id = static_cast<int32_t>(spec.kind);
  liquid->isBlood = spec.isBlood;
  liquid->rigidbody = body;
  liquid->collider = collider;
  liquid->maskedSprite = masked;
  liquid->spriteRenderer = renderer;
  liquid->effectCooldownTime = spec.cooldown;
  // An empty std::function throws when called, hence the test before the call. A null component is
  // kept out of the list as well.
  if (spec.effect)
    if (Component* effect = spec.effect(root)) liquid->behaviours.push_back(effect);
}

// Can be called repeatedly: a kind whose template exists is skipped. Both public functions rely on
// this, since either may come first.
void RegisterKinds() {
  for (const KindSpec& spec : Kinds()) {
    if (Templates::Has(spec.name)) continue;
    // Captures the table row by reference, which holds only because the table is static.
    Templates::Register(spec.name, [&spec](GameObject& root) { BuildPortion(root, spec); });
    game::LiquidBehaviour::RegisterKind(static_cast<int32_t>(spec.kind), spec.name);
  }
}

// Gives the component on the template itself, not on a new portion, so writing through it would
// change the kind. Null when there is no template or it carries no liquid.
game::LiquidBehaviour* KindLiquid(LiquidKind kind) {
  GameObject* prefab = Templates::Get(KindTemplate(kind));
  return prefab ? prefab->GetComponent<game::LiquidBehaviour>() : nullptr;
}

// ---- Containers

// Straight-sided vessels, so that portions fall to the bottom as they grow in.
struct VesselSpec {
  int width, height;   // pixels
  int wall;            // pixels of glass or steel round the inside
  Color glass;
  // Also decides breakage: BuildVessel makes glass vessels shatterable and leaves metal ones
  // alone.
  game::MaterialType material;
  float mass;
  float capacity;
};

const VesselSpec kFlaskVessel{36, 48, 2, {0.75f, 0.9f, 1.0f, 0.35f}, game::MaterialType::Glass, 1.0f, 100};
// The tank's catalogue text promises three flasks, so 300 here and the flask's 100 have to change
// together.
const VesselSpec kTankVessel{56, 68, 3, {0.55f, 0.6f, 0.65f, 0.5f}, game::MaterialType::Metal, 6.0f, 300};
const VesselSpec kMixerVessel{48, 52, 3, {0.8f, 0.85f, 0.9f, 0.35f}, game::MaterialType::Glass, 4.0f, 200};

// There is no upper limit on y because the vessel is open at the top; callers cut off the rim
// themselves. For the flask with an inset of 2, columns 2 to 33 from row 2 upwards are inside.
bool InVessel(const VesselSpec& v, int x, int y, int inset) {
  return x >= inset && x < v.width - inset && y >= inset;
}

// Walls and rim are the glass colour made opaque, and the middle keeps its own alpha. Shading
// climbs with height: on the flask from 0.8 at row 0 to about 0.99 at row 47.
std::shared_ptr<Sprite> VesselSprite(const VesselSpec& v) {
  return PaintItemSprite(v.width, v.height, [v](int x, int y) -> Color {
    if (!InVessel(v, x, y, 0)) return Color::clear();
    bool rim = y >= v.height - 2;
    if (InVessel(v, x, y, v.wall) && !rim) return v.glass;
    return Painter::Shade(v.glass.WithAlpha(1.0f), 0.8f + 0.004f * static_cast<float>(y));
  });
}

// The inside, where the liquid shows.
std::shared_ptr<Sprite> VesselInsideSprite(const VesselSpec& v) {
  // Must cover the same pixels that VesselSprite paints as see-through glass. If the two tests
  // drift apart, the mask no longer lines up with the wall and rim.
  return PaintItemSprite(v.width, v.height, [v](int x, int y) -> Color {
    return InVessel(v, x, y, v.wall) && y < v.height - 2 ? Color::white() : Color::clear();
  });
}

// Laid out in pixels and scaled down by 100, so the 200 by 36 box measures 2 by 0.36 units in the
// world.
Text* StateLabel(GameObject& root, Vec3 at) {
  GameObject* go = GameObject::Create("State", root.transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetSizeDelta({200, 36});
  auto* canvas = go->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->sortingOrder = kLabelOrder;
  auto* text = go->AddComponent<Text>();
  text->fontSize = 18;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  text->color = {0.95f, 0.97f, 1, 0.9f};
  go->transform()->SetLocalPosition(at);
  go->transform()->SetLocalScale({1 / kLabelUnits, 1 / kLabelUnits, 1 / kLabelUnits});
  // A vessel resized tall or wide keeps its state in letters of the usual size.
  go->AddComponent<game::IgnoreParentScale>();
  return text;
}

// Needs a root that already has its PhysicalBehaviour, which is used unchecked. Entries are
// appended in the order of the calls.
void Entry(GameObject& root, const std::string& caption, Object* target, const std::string& operation, OpArg arg) {
  game::ContextButton::StartButtons entry;
  entry.buttonText = caption;
  entry.onClick.AddPersistent(target, operation, arg);
  root.GetComponent<game::PhysicalBehaviour>()->contextButtons.push_back(std::move(entry));
}

// The walls the portions lean on: the vessel's sides and bottom inside the glass.
void InnerWalls(GameObject& root, const VesselSpec& v) {
  float px = 1 / kPropPixelsPerUnit;
  // For the flask the half width is 18 - 2 = 16 pixels, the half height 24, and the floor lies at
  // -24 + 2 = -22, all then turned into units.
  float halfW = (v.width / 2.0f - v.wall) * px, halfH = v.height / 2.0f * px;
  float bottom = -halfH + v.wall * px;
  GameObject* inside = GameObject::Create("Inner walls", root.transform());
  inside->SetLayer(kIgnoreRaycastLayer);
  // Four points give three segments: left side, floor and right side, with the top left open. An
  // edge has no solid interior, so portions can rest between the walls instead of being pushed out
  // of a filled shape.
  inside->AddComponent<EdgeCollider2D>()->SetPoints({{-halfW, halfH}, {-halfW, bottom}, {halfW, bottom}, {halfW, halfH}});
}

// BuildItemBody has to come first: the renderer, PhysicalBehaviour and polygon collider fetched
// below come from it and are not created here.
game::LiquidContainer* BuildVessel(GameObject& root, const VesselSpec& v) {
  BuildItemBody(root, VesselSprite(v), v.material, v.mass);
  auto* renderer = root.GetComponent<SpriteRenderer>();
  renderer->sortingOrder = 1;
  auto* physical = root.GetComponent<game::PhysicalBehaviour>();
  physical->affectedBySlice = false;
  float px = 1 / kPropPixelsPerUnit;
  float halfH = v.height / 2.0f * px;

  auto* mask = root.AddComponent<game::Mask>();
  mask->maskSprite = VesselInsideSprite(v);
  mask->maskType = game::MaskType::Hard_Inside_Unlit;
  mask->spriteRenderer = renderer;
  InnerWalls(root, v);

  GameObject* inlet = GameObject::Create("Inlet", root.transform());
  // Six pixels under the top edge, well above the floor: on the flask 18 pixels over the centre,
  // with the floor 22 below it.
  inlet->transform()->SetLocalPosition({0, halfH - 6 * px, 0});
  GameObject* zoneObject = GameObject::Create("Liquid zone", root.transform());
  zoneObject->SetLayer(kIgnoreRaycastLayer);
  auto* area = zoneObject->AddComponent<BoxCollider2D>();
  // Reaches 4 pixels past the vessel on each side, 44 by 56 for the flask. As a trigger it detects
  // without pushing anything away.
  area->SetSize({(v.width + 8) * px, (v.height + 8) * px});
  area->SetIsTrigger(true);
  auto* zone = zoneObject->AddComponent<game::LiquidZone>();
  zone->insertPoint = inlet->transform();

  auto* source = root.AddComponent<game::LiquidSource>();
  // The source starts empty and is given the same capacity as the container. The two also point at
  // each other, so replacing one means relinking both.
  source->fluidUnits = 0;
  source->capacity = v.capacity;
  auto* container = root.AddComponent<game::LiquidContainer>();
  container->borderCollider = root.GetComponent<engine::PolygonCollider2D>();
  container->liquidZone = zone;
  container->insertingPosition = inlet->transform();
  container->spriteMask = mask;
  container->capacity = v.capacity;
  container->mainSource = source;
  source->container = container;
  container->stateText = StateLabel(root, {0, -halfH - 0.18f, 0});
  container->stateText->text = container->idleText;

  // One store serves both the PhysicalBehaviour and the container, and its load event calls the
  // container back to restore the liquid.
  auto* data = root.AddComponent<game::StoredData>();
  physical->storedData = data;
  container->storedData = data;
  data->onDataLoaded.AddPersistent(container, "LoadSavedLiquid");

  if (v.material == game::MaterialType::Glass) {
    // Must precede the next lookup, which uses the DestructionBehaviour without a null check.
    MakeShatterable(root, v.mass);
    // The fracture pieces are copies of the vessel; its liquid spills instead.
    root.GetComponent<game::DestructionBehaviour>()->fractureOnDestruct = false;
  }
  // Looked up again with a check, because a metal vessel was not made shatterable above and may
  // have none.
  if (auto* breaking = root.GetComponent<game::DestructionBehaviour>())
    breaking->onDestruct.AddPersistent(container, "Spill");

  Entry(root, "Pull", container, "SetPull", true);
  Entry(root, "Push", container, "SetPush", true);
  Entry(root, "Stop", container, "Idle", {});
  return container;
}

// Extends a finished vessel, so the container and its label exist before the mixer takes them
// over; both components then share that one label.
void BuildMixer(GameObject& root) {
  game::LiquidContainer* container = BuildVessel(root, kMixerVessel);
  float px = 1 / kPropPixelsPerUnit;
  // The rotor sits 8 pixels above the vessel's underside, at -26 + 8 = -18 from the centre, which
  // is 5 above the inner floor at -23.
  GameObject* rotor = DeviceChild(root, "Rotor", FlatSprite(24, 3, {0.3f, 0.32f, 0.35f, 1}), 2,
                                  {0, (-kMixerVessel.height / 2.0f + 8) * px, 0});
  auto* mixer = root.AddComponent<game::LiquidMixer>();
  mixer->stateText = container->stateText;
  mixer->backgroundRotor = rotor->transform();
  mixer->backgroundRotorSpeed = 360;
  mixer->liquidContainer = container;
  mixer->liquidTemplate = Templates::Get(KindTemplate(LiquidKind::Mixed));
  // Recipes: their models sit on an inactive child, so they never act on the mixer.
  GameObject* recipes = GameObject::Create("Recipes", root.transform());
  recipes->SetActive(false);
  auto* regrowth = recipes->AddComponent<game::RegenerationSyringe>();
  auto* invulnerable = recipes->AddComponent<game::InvulnerabilitySyringe>();
  invulnerable->isImmortality = true;
  invulnerable->isFireproof = true;
  // Keys are pairs of kind ids, here 2 with 1 and 2 with 4. The results point at components on the
  // inactive child, so that child has to live as long as the mixer.
  mixer->secretResults = {
      {{static_cast<int32_t>(LiquidKind::Healing), static_cast<int32_t>(LiquidKind::Blood)}, regrowth},
      {{static_cast<int32_t>(LiquidKind::Healing), static_cast<int32_t>(LiquidKind::Adrenaline)}, invulnerable},
  };
  BindActivation(root, mixer, "Interact");
}

// ---- Bottles: sources that hold a liquid and give it out through a pipe.

std::shared_ptr<Sprite> BottleSprite(Color liquid) {
  constexpr int w = 12, h = 24;
  // Rows count upwards. The cap is tested first because it overlaps the neck from row 21. Liquid
  // colour fills the inside up to row 13, brightening to 0.98, and the rows above it are darkened
  // to 0.6 to look empty.
  return PaintItemSprite(w, h, [liquid](int x, int y) -> Color {
    bool neck = y >= 17 && x >= 4 && x < 8;
    bool cap = y >= 21 && x >= 3 && x < 9;
    bool body = y < 17 && x >= 1 && x < 11;
    if (cap) return {0.2f, 0.2f, 0.22f, 1};
    if (!neck && !body) return Color::clear();
    bool edge = x == 1 || x == 10 || y == 0 || (neck && (x == 4 || x == 7));
    if (edge) return {0.8f, 0.9f, 0.95f, 0.9f};
    return Painter::Shade(liquid, y < 14 ? 0.85f + 0.01f * static_cast<float>(y) : 0.6f);
  });
}

struct BottleSpec {
  int32_t id;
  const char* name;
  const char* description;
  LiquidKind kind;
};

// Static storage matters: the builders registered below keep references to these rows.
const BottleSpec kBottles[] = {
    {kWaterBottleId, "Water Bottle", "Plain water. Join it to a container with a pipe and let the container pull.",
     LiquidKind::Water},
    {kHealingLiquidId, "Healing Liquid", "Heals the body it is pumped into.", LiquidKind::Healing},
    {kPoisonLiquidId, "Poison Liquid", "Hurts the body it is pumped into badly.", LiquidKind::Poison},
    {kAdrenalineLiquidId, "Adrenaline Liquid", "The body it is pumped into takes less damage from then on.",
     LiquidKind::Adrenaline},
    {kBloodBagId, "Blood Bag", "Blood to pump back into a body that lost its own.", LiquidKind::Blood},
    {kAcidLiquidId, "Acid Liquid", "Eats the skin of the body it is pumped into.", LiquidKind::Acid},
};

Color KindColor(LiquidKind kind) {
  for (const KindSpec& spec : Kinds())
    if (spec.kind == kind) return spec.color;
  return Color::white();
}

// A bottle has a source but no container, so it gets no Pull or Push entries. It starts full with
// 100 units, exactly a flask's capacity.
void BuildBottle(GameObject& root, const BottleSpec& spec) {
  BuildItemBody(root, BottleSprite(KindColor(spec.kind)), game::MaterialType::Glass, 0.6f);
  auto* source = root.AddComponent<game::LiquidSource>();
  source->fluidUnits = 100;
  source->capacity = 100;
  source->liquid = KindLiquid(spec.kind);
  MakeHoldable(root);
}

const char* kFlask = "Flask";
const char* kLiquidTank = "Liquid Tank";
const char* kLiquidMixer = "Liquid Mixer";

}  // namespace

// Registers the kinds itself, so a body can be built before RegisterLiquids has run; otherwise the
// blood lookup could come back null.
void MakeLiquidSource(GameObject& part, game::LivingBehaviour& living) {
  RegisterKinds();
  auto* source = part.AddComponent<game::LiquidSource>();
  source->sourceType = game::LiquidSource::SourceType::Living;
  source->generateLiquid = true;
  source->isLiquidAffects = true;
  source->capacity = kLivingCapacity;
  source->liquid = KindLiquid(LiquidKind::Blood);
  living.liquidSource = source;
}

void RegisterLiquids() {
  RegisterKinds();
  // The flask stands for the whole set: once it is registered, a second call leaves without adding
  // duplicate catalogue entries.
  if (Templates::Has(kFlask)) return;
  Templates::Register(kFlask, [](GameObject& root) { BuildVessel(root, kFlaskVessel); });
  Templates::Register(kLiquidTank, [](GameObject& root) { BuildVessel(root, kTankVessel); });
  Templates::Register(kLiquidMixer, BuildMixer);
  AddCatalogueItem(kFlaskId, kFlask,
                   "A glass flask for liquids. Join it to a bottle or a body with a pipe, then choose Pull or Push.",
                   VesselSprite(kFlaskVessel), game::ItemCategory::Medicine);
  AddCatalogueItem(kLiquidTankId, kLiquidTank, "A steel tank that holds three flasks of liquid.", VesselSprite(kTankVessel),
                   game::ItemCategory::Medicine);
  AddCatalogueItem(kLiquidMixerId, kLiquidMixer,
                   "Activate it to mix what it holds: colours blend, effects join, and some pairs make something new.",
                   VesselSprite(kMixerVessel), game::ItemCategory::Medicine);
  for (const BottleSpec& spec : kBottles) {
    Templates::Register(spec.name, [&spec](GameObject& root) { BuildBottle(root, spec); });
    AddCatalogueItem(spec.id, spec.name, spec.description, BottleSprite(KindColor(spec.kind)),
                     game::ItemCategory::Medicine);
  }
}

}  // namespace content
