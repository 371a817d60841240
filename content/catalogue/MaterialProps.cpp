/*
 * Turns rows of plain data into physical props. RegisterMaterialProps walks the table and numbers
 * the rows in order; RegisterMaterialProp then paints one sprite per row, registers a template
 * under the prop's name and adds a catalogue entry that uses the same sprite as its icon. When a
 * template runs, BuildMaterialProp combines the row with its shared MaterialFeel into a renderer,
 * a body, collision shapes and the effects that suit the material. The templates hold a reference
 * to their row, so a row has to outlive them.
 */
#include "content/catalogue/MaterialProps.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/PropDebris.h"
#include "content/catalogue/PropEffects.h"
#include "content/sounds/CollisionSounds.h"
#include "content/sprites/MaterialSprites.h"
#include "content/sprites/PropSprites.h"
#include "engine/base/Strings.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ItemAPI.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/PushOnCollision.h"
#include "game/items/weapons/AirfoilBehaviour.h"
#include "game/masking/NineSliceColliderSync.h"
#include "game/scene/ItemCatalogue.h"

using engine::Color;
using game::MaterialType;

namespace content {

namespace {
// How a material feels: kilograms per square unit of picture, and its surface.
struct MaterialFeel {
  // Chooses the collision sounds and the surface dressing, and decides in BuildMaterialProp
  // whether the prop can burn (Wood) or shatter (Glass).
  MaterialType material;
  // Mass multiplies this by the prop's area, so one change here reaches the body's mass, the
  // shatter setup and the kilograms in the description together.
  float density;
  float friction;
  float bounciness;
  const char* surface;  // the description's words for it
};

constexpr MaterialFeel kWood{MaterialType::Wood, 6.0f, 0.6f, 0.05f, "Wood"};
constexpr MaterialFeel kMetal{MaterialType::Metal, 24.0f, 0.4f, 0.1f, "Steel"};
constexpr MaterialFeel kBrick{MaterialType::Brick, 14.0f, 0.8f, 0.0f, "Fired clay"};
constexpr MaterialFeel kGlass{MaterialType::Glass, 10.0f, 0.3f, 0.1f, "Glass"};
// Filed under Other, so these props get neither the flammable nor the shatterable setup. Their
// bounciness of 0.6 sets them apart from the feels above, which stay at 0.1 or less.
constexpr MaterialFeel kRubber{MaterialType::Other, 3.0f, 0.8f, 0.6f, "Plastic and rubber"};

// Impacts faster than this (m/s) ring, as for the first props.
constexpr float kImpactSpeedToPlay = 2.0f;


struct MaterialProp {
  const char* name;
  // Points at one of the shared feels above and is read without a null check, so a row must always
  // name one.
  const MaterialFeel* feel;
  PropShape shape;
  // The painted size, and also the rectangle that the mass, the grip test and the plate test work
  // from.
  int width, height;  // pixels
  Color color;
  // Rows may leave this out. Set, it adds PushOnCollision to the prop and a sentence to its
  // description.
  bool kicks = false;  // knocks away whatever lands on it or runs into it
};

// The rows below copy these colours when they are initialised, and initialisation runs from top to
// bottom, so the palette has to stay above the table and the steel frame.
const Color kPine{0.74f, 0.55f, 0.32f}, kOak{0.55f, 0.36f, 0.2f}, kBirch{0.84f, 0.72f, 0.52f};
const Color kSteel{0.5f, 0.55f, 0.6f}, kIron{0.36f, 0.36f, 0.38f}, kCopper{0.72f, 0.42f, 0.24f};
const Color kClay{0.66f, 0.27f, 0.18f}, kStone{0.55f, 0.53f, 0.5f}, kSand{0.78f, 0.64f, 0.44f};
const Color kClear{0.62f, 0.84f, 0.95f}, kGreen{0.5f, 0.85f, 0.6f}, kAmber{0.95f, 0.7f, 0.35f};

// Ids follow the table: never reorder it or remove a row, only append.
const MaterialProp kProps[] = {
    {"Plank", &kWood, PropShape::Box, 64, 8, kPine},
    {"Short Plank", &kWood, PropShape::Box, 32, 8, kBirch},
    {"Wooden Beam", &kWood, PropShape::Box, 96, 12, kOak},
    {"Log", &kWood, PropShape::Capsule, 60, 16, kOak},
    {"Wooden Ball", &kWood, PropShape::Disc, 16, 16, kBirch},
    {"Wooden Wedge", &kWood, PropShape::Wedge, 24, 24, kPine},
    {"Wooden Block", &kWood, PropShape::Box, 16, 16, kPine},
    {"Wooden Arch", &kWood, PropShape::Arch, 48, 24, kOak},
    {"Wooden Wheel", &kWood, PropShape::Ring, 32, 32, kOak},
    {"Tabletop", &kWood, PropShape::Rounded, 40, 28, kBirch},

    {"Steel Beam", &kMetal, PropShape::Box, 96, 10, kSteel},
    {"Steel Plate", &kMetal, PropShape::Box, 48, 6, kSteel},
    {"Pipe", &kMetal, PropShape::Capsule, 64, 10, kCopper},
    {"Iron Arch", &kMetal, PropShape::Arch, 40, 24, kIron},
    {"Cannonball", &kMetal, PropShape::Disc, 14, 14, kIron},
    {"Steel Wedge", &kMetal, PropShape::Wedge, 24, 20, kSteel},
    {"Steel Cube", &kMetal, PropShape::Box, 20, 20, kSteel},
    {"Gear Ring", &kMetal, PropShape::Ring, 30, 30, kCopper},
    {"Metal Sign", &kMetal, PropShape::Rounded, 40, 30, kSteel},
    {"Weight", &kMetal, PropShape::Rounded, 20, 16, kIron},

    {"Brick Wall", &kBrick, PropShape::Box, 48, 36, kClay},
    {"Half Brick", &kBrick, PropShape::Box, 12, 12, kClay},
    {"Long Brick", &kBrick, PropShape::Box, 36, 12, kClay},
    {"Cinder Block", &kBrick, PropShape::Rounded, 24, 16, kStone},
    {"Brick Column", &kBrick, PropShape::Box, 16, 64, kClay},
    {"Brick Arch", &kBrick, PropShape::Arch, 48, 30, kClay},
    {"Stone Wedge", &kBrick, PropShape::Wedge, 30, 24, kStone},
    {"Paver", &kBrick, PropShape::Box, 24, 6, kSand},
    {"Brick Slab", &kBrick, PropShape::Box, 72, 12, kClay},
    {"Round Stone", &kBrick, PropShape::Disc, 18, 16, kStone},

    {"Window", &kGlass, PropShape::Box, 32, 40, kClear},
    {"Glass Sheet", &kGlass, PropShape::Box, 64, 6, kClear},
    {"Glass Ball", &kGlass, PropShape::Disc, 18, 18, kGreen},
    {"Glass Tube", &kGlass, PropShape::Capsule, 48, 10, kClear},
    {"Glass Block", &kGlass, PropShape::Rounded, 18, 18, kGreen},
    {"Glass Prism", &kGlass, PropShape::Wedge, 24, 24, kClear},
    {"Glass Ring", &kGlass, PropShape::Ring, 28, 28, kAmber},
    {"Tall Pane", &kGlass, PropShape::Box, 8, 64, kClear},
    {"Glass Arch", &kGlass, PropShape::Arch, 40, 20, kAmber},
    {"Glass Tile", &kGlass, PropShape::Box, 16, 16, kGreen},

    {"Rubber Ball", &kRubber, PropShape::Disc, 16, 16, {0.9f, 0.2f, 0.2f}},
    {"Beach Ball", &kRubber, PropShape::Disc, 28, 28, {0.2f, 0.55f, 0.95f}},
    {"Plastic Crate", &kRubber, PropShape::Rounded, 28, 24, {0.25f, 0.7f, 0.3f}},
    {"Plastic Ramp", &kRubber, PropShape::Wedge, 32, 16, {0.95f, 0.55f, 0.15f}},
    {"Plastic Tube", &kRubber, PropShape::Capsule, 48, 12, {0.9f, 0.85f, 0.2f}},
    {"Tyre", &kRubber, PropShape::Ring, 32, 32, {0.16f, 0.16f, 0.18f}},
    {"Toy Block", &kRubber, PropShape::Box, 16, 16, {0.6f, 0.3f, 0.85f}},
    {"Plastic Plank", &kRubber, PropShape::Box, 56, 8, {0.95f, 0.95f, 0.95f}},
    {"Foam Arch", &kRubber, PropShape::Arch, 40, 20, {0.95f, 0.6f, 0.75f}},
    {"Bumper", &kRubber, PropShape::Capsule, 32, 16, {0.3f, 0.3f, 0.32f}, true},
};

// A hand closes round a prop no thicker than its grip and no longer than an arm's reach
// can swing (in pixels).
constexpr int kHoldableThickness = 18;
constexpr int kHoldableLength = 64;

// The shorter side must fit the grip and the longer side the reach. The Plank, 64 by 8, just
// passes; the Wooden Beam, 96 by 12, is too long; the Steel Cube, 20 by 20, is too thick.
bool Holdable(const MaterialProp& p) {
  return std::min(p.width, p.height) <= kHoldableThickness && std::max(p.width, p.height) <= kHoldableLength;
}

// Thin wide sheets ride the air like small plates: they sail and drift down flat.
bool IsPlate(const MaterialProp& p) { return p.shape == PropShape::Box && p.height <= 6 && p.width >= 48; }

// A frame weighs only its bars.
float Mass(const MaterialProp& p) {
  float w = p.width / kPropPixelsPerUnit, h = p.height / kPropPixelsPerUnit;
  // Discs, wedges, rings and arches are weighed by their whole bounding rectangle, as boxes are.
  // With 32 pixels to the unit, the 16 by 16 Wooden Ball covers 0.25 square units and weighs 1.5
  // kg.
  float area = w * h;
  if (p.shape == PropShape::Frame) {
    float bar = 2 * kPropFrameRimPixels / kPropPixelsPerUnit;
    // Takes the opening out of the rectangle. Clamping at zero keeps a frame narrower than its two
    // bars solid; without it, two negative sides would multiply into a false opening.
    area -= std::max(w - bar, 0.0f) * std::max(h - bar, 0.0f);
  }
  return area * p.feel->density;
}

// A frame stands on four boxes, one per bar, that keep the bars as thick as they are
// painted however far the frame is resized, and leave its middle open to hold things.
void FrameColliders(engine::GameObject& root) {
  // Reads the SpriteRenderer from the root, so that must be added first. TrySync comes last, once
  // the renderer and all four boxes have been handed over.
  auto* sync = root.AddComponent<game::NineSliceColliderSync>();
  sync->mode = game::NineSliceColliderSync::Mode::Frame4;
  sync->_sr = root.GetComponent<engine::SpriteRenderer>();
  sync->top = root.AddComponent<engine::BoxCollider2D>();
  sync->bottom = root.AddComponent<engine::BoxCollider2D>();
  sync->left = root.AddComponent<engine::BoxCollider2D>();
  sync->right = root.AddComponent<engine::BoxCollider2D>();
  sync->TrySync();
}

// "Wood, 2 x 0.25 m, 3 kg."
std::string Description(const MaterialProp& p) {
  // Rounds to two decimals, halves away from zero. With 32 pixels to the unit, the Half Brick is
  // 0.375 wide, shown as 0.38, and its 1.96875 kg becomes 1.97.
  auto number = [](float v) { return engine::Strings::FormatGeneral(std::round(v * 100) / 100); };
  return std::string(p.feel->surface) + ", " + number(p.width / kPropPixelsPerUnit) + " x " +
         number(p.height / kPropPixelsPerUnit) + " m, " + number(Mass(p)) + " kg." +
         (p.kicks ? " It kicks away whatever hits it." : "");
}

// Runs for each prop made from the template. The sprite is the one painted at registration, shared
// by all copies and by the catalogue icons, so painting on it would change them all.
void BuildMaterialProp(engine::GameObject& root, const MaterialProp& p, const std::shared_ptr<engine::Sprite>& sprite) {
  root.AddComponent<engine::SpriteRenderer>()->sprite = sprite;
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  body->SetMass(Mass(p));
  body->SetSharedMaterial(engine::PhysicsMaterial2D::Create(root.name, p.feel->friction, p.feel->bounciness));
  // The frame takes its own four boxes in place of the generated outline.
  if (p.shape == PropShape::Frame) FrameColliders(root);
  else game::ItemAPI::GenerateCoarseCollision(&root, kPropOutlineTolerancePixels, true);
  auto* physical = root.AddComponent<game::PhysicalBehaviour>();
  physical->materialType = p.feel->material;
  physical->collisionAudioClips = CollisionSounds(p.feel->material);
  physical->velocityMagnitudeToPlay = kImpactSpeedToPlay;
  physical->affectedBySlice = true;
  if (p.feel->material == MaterialType::Wood) MakeFlammable(root);
  if (p.feel->material == MaterialType::Glass) MakeShatterable(root, Mass(p));
  MakeSoft(root, p.feel->material);
  DressPropSurface(root, p.feel->material);
  // Nine-slicing keeps the border of a picture at its own size while the middle stretches, which
  // fits these straight-sided shapes.
  if (p.shape == PropShape::Box || p.shape == PropShape::Frame) MakeNineSliced(root);
  if (Holdable(p)) MakeHoldable(root);
  // Of the present rows, the Steel Plate (48 by 6) and the Glass Sheet (64 by 6) qualify. The
  // Paver is thin enough but only 24 wide.
  if (IsPlate(p)) root.AddComponent<game::AirfoilBehaviour>();
  if (p.kicks) root.AddComponent<game::PushOnCollision>();
}

// Resized, it keeps its bars' thickness and holds what is put inside it.
const MaterialProp kSteelFrame{"Steel Frame", &kMetal, PropShape::Frame, 48, 48, kSteel};

void RegisterMaterialProp(const MaterialProp& p, int32_t itemId) {
  // Makes a repeated call harmless, and skips the painting too. It also means that an id already
  // taken by another item leaves this prop out without a message.
  if (game::ItemCatalogue::Find(itemId)) return;
  PropLook look{p.shape, p.width, p.height, p.feel->material, p.color, static_cast<uint32_t>(itemId)};
  std::shared_ptr<engine::Sprite> sprite = PaintMaterialProp(look);
  // Captures the row by reference but the sprite by shared pointer. The row must therefore have
  // static storage, as the table and the steel frame do; a local or temporary row would dangle
  // once the template ran.
  engine::Templates::Register(p.name, [&p, sprite](engine::GameObject& root) { BuildMaterialProp(root, p, sprite); });
  auto item = std::make_shared<game::ItemData>();
  // Must equal the name the template was registered under, since this string is the entry's link
  // to it.
  item->prefab = p.name;
  item->itemName = p.name;
  item->itemDescriprion = Description(p);
  item->itemIcon = sprite;
  item->dragIcon = sprite;
  item->itemId = itemId;
  item->itemCategory = game::ItemCategory::Prop;
  game::ItemCatalogue::Add(std::move(item));
}
}  // namespace

void RegisterMaterialProps() {
  // The id is the starting number plus the row's position: the Plank gets 101, the Short Plank
  // 102, and the fiftieth row, the Bumper, 150.
  int32_t id = kFirstMaterialPropId;
  for (const MaterialProp& p : kProps) RegisterMaterialProp(p, id++);
  // The frame's id, 201, is fixed outside the run. A table of more than 100 rows would reach that
  // number first, and the frame would then be skipped as already present.
  RegisterMaterialProp(kSteelFrame, kSteelFrameId);
}

}  // namespace content
