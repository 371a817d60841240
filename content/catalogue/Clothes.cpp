#include "content/catalogue/Clothes.h"

#include <memory>
#include <vector>

#include "content/catalogue/Humans.h"
#include "content/catalogue/ItemBuilding.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ModularObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/BackpackBehaviour.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/SuitBehaviour.h"
#include "game/living/TourniquetBehaviour.h"
#include "game/living/WaterWestBehaviour.h"
#include "game/masking/Mask.h"

using namespace engine;

namespace content {

namespace {

constexpr float kPx = 1.0f / 32.0f;
constexpr float kVestFloatage = 0.2f;
// The cloth kinds: a part never wears two of one kind.
enum ClothKind : int32_t {
  kShirtKind = 1, kTrousersKind, kHelmetKind, kGasMaskKind, kFireJacketKind, kFireTrousersKind, kFireHoodKind,
  kBackpackKind, kTourniquetKind, kLifeVestKind
};

// A plain cloth picture: `colour` with a darker seam round the edge and a little noise.
std::shared_ptr<Sprite> ClothSprite(int width, int height, Color colour, uint32_t seed) {
  return PaintItemSprite(width, height, [=](int x, int y) {
    bool edge = x == 0 || x == width - 1 || y == 0 || y == height - 1;
    float grain = 0.94f + 0.06f * Painter::Noise(x, y, seed);
    return Painter::Shade(colour, edge ? 0.75f : grain);
  });
}

using Row = game::ClothBehaviour::WearableObject;

// The cloth body: a light physical object that clips decals to its picture and puts
// itself on what it fits.
game::ClothBehaviour* MakeCloth(GameObject& root, std::shared_ptr<Sprite> sprite, int32_t kind, std::vector<Row> rows,
                                float mass, game::MaterialType material = game::MaterialType::Other) {
  BuildItemBody(root, std::move(sprite), material, mass);
  auto* renderer = root.GetComponent<SpriteRenderer>();
  auto* mask = root.AddComponent<game::Mask>();
  mask->maskSprite = renderer->sprite;
  mask->spriteRenderer = renderer;
  auto* cloth = root.AddComponent<game::ClothBehaviour>();
  cloth->clothID = kind;
  cloth->wearableObjects = std::move(rows);
  cloth->disableCollisionOnWear = true;
  return cloth;
}

void BuildShirt(GameObject& root) {
  const Color red{0.72f, 0.2f, 0.18f, 1};
  MakeCloth(root, ClothSprite(13, 22, red, 11), kShirtKind,
            {{kWearTorso, {0, 0}, nullptr},
             {kWearUpperArm, {0, 0}, ClothSprite(6, 14, red, 12)},
             {kWearLowerArm, {0, 2 * kPx}, ClothSprite(6, 9, red, 13)}},
            0.3f);
}

void BuildTrousers(GameObject& root) {
  const Color denim{0.2f, 0.3f, 0.55f, 1};
  MakeCloth(root, ClothSprite(7, 16, denim, 21), kTrousersKind,
            {{kWearUpperLeg, {0, 0}, nullptr}, {kWearLowerLeg, {0, 1 * kPx}, ClothSprite(7, 13, denim, 22)}}, 0.4f);
}

std::shared_ptr<Sprite> HelmetSprite() {
  return PaintItemSprite(14, 8, [](int x, int y) {
    bool dome = (x - 6.5f) * (x - 6.5f) / 49.0f + (y * y) / 64.0f <= 1.0f;
    if (!dome) return Color::clear();
    return Painter::Shade(Color{0.33f, 0.4f, 0.28f, 1}, y == 0 ? 0.7f : 1.0f - 0.03f * y);
  });
}

// Blades pass off whatever part wears it.
void BuildHelmet(GameObject& root) {
  auto* cloth = MakeCloth(root, HelmetSprite(), kHelmetKind, {{kWearHead, {0, 3 * kPx}, nullptr}}, 1.5f,
                          game::MaterialType::Metal);
  cloth->isSharpnessProof = true;
}

std::shared_ptr<Sprite> GasMaskSprite() {
  return PaintItemSprite(8, 7, [](int x, int y) {
    bool filter = y < 3 && x >= 2 && x < 6;
    bool glass = y >= 4 && y < 6 && x >= 4 && x < 7;
    if (glass) return Color{0.6f, 0.8f, 0.9f, 0.9f};
    return Painter::Shade(Color{0.2f, 0.22f, 0.2f, 1}, filter ? 0.7f : 1.0f);
  });
}

void BuildGasMask(GameObject& root) {
  auto* cloth = MakeCloth(root, GasMaskSprite(), kGasMaskKind, {{kWearHead, {2 * kPx, -1 * kPx}, nullptr}}, 0.4f);
  cloth->isOxygenSafe = true;
}

// The suit's pieces hang together by joints until worn or detached; each is fireproof. The
// jacket heads them as one multi-part cloth, so that a saved scene keeps every piece where it
// was (worn or loose, its joint gone or not) and the item editor dresses each on its own limb.
void BuildFireSuit(GameObject& root) {
  const Color silver{0.75f, 0.72f, 0.6f, 1};
  auto* jacket = MakeCloth(root, ClothSprite(13, 22, silver, 31), kFireJacketKind,
                           {{kWearTorso, {0, 0}, nullptr},
                            {kWearUpperArm, {0, 0}, ClothSprite(6, 14, silver, 32)},
                            {kWearLowerArm, {0, 2 * kPx}, ClothSprite(6, 9, silver, 33)}},
                           0.8f);
  jacket->isFireProof = true;
  auto* suit = root.AddComponent<game::SuitBehaviour>();
  auto* whole = root.AddComponent<game::ModularObject>();
  root.GetComponent<game::PhysicalBehaviour>()->modularObject = whole;
  struct Piece {
    const char* name;
    std::shared_ptr<Sprite> sprite;
    int32_t kind;
    std::vector<Row> rows;
    Vec2 at;
  };
  const std::vector<Piece> pieces{
      {"Fire Hood", ClothSprite(13, 12, silver, 34), kFireHoodKind, {{kWearHead, {0, 0}, nullptr}}, {0, 17}},
      {"Fire Trousers", ClothSprite(7, 16, silver, 35), kFireTrousersKind,
       {{kWearUpperLeg, {0, 0}, nullptr}, {kWearLowerLeg, {0, 1 * kPx}, ClothSprite(7, 13, silver, 36)}}, {0, -19}}};
  for (const Piece& p : pieces) {
    auto* object = GameObject::Create(p.name, root.transform());
    object->transform()->SetLocalPosition({p.at.x * kPx, p.at.y * kPx, 0});
    auto* cloth = MakeCloth(*object, p.sprite, p.kind, p.rows, 0.5f);
    cloth->isFireProof = true;
    cloth->isDeattachable = true;
    auto* joint = object->AddComponent<FixedJoint2D>();
    joint->SetConnectedBody(root.GetComponent<Rigidbody2D>());
    cloth->joint = joint;
    suit->clothes.emplace_back(object->GetComponent<Collider2D>());
    whole->parts.emplace_back(object->GetComponent<game::PhysicalBehaviour>());
    whole->joints.emplace_back(joint);
  }
}

std::shared_ptr<Sprite> BackpackSprite() {
  return PaintItemSprite(9, 16, [](int x, int y) {
    bool strap = x == 4 && y > 2;
    bool pocket = y >= 2 && y < 6 && x >= 2 && x < 7;
    return Painter::Shade(Color{0.45f, 0.33f, 0.2f, 1}, strap ? 0.6f : pocket ? 0.85f : 1.0f);
  });
}

// Worn on the back, behind the torso and in front of the back arm, held by a joint so that
// the weapon in its socket hangs on the body.
void BuildBackpack(GameObject& root) {
  auto* cloth = MakeCloth(root, BackpackSprite(), kBackpackKind, {{kWearTorso, {-7 * kPx, 0}, nullptr}}, 1.5f);
  cloth->disableCollisionOnWear = false;
  // One backpack: the arms, which a torso dresses along, wear none.
  cloth->wearChilds = false;
  cloth->layerAddingValue = -2;
  auto* socket = GameObject::Create("Weapon Socket", root.transform());
  socket->transform()->SetLocalPosition({0, 2 * kPx, 0});
  auto* backpack = root.AddComponent<game::BackpackBehaviour>();
  backpack->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  backpack->weaponSocket = socket->transform();
}

// A tourniquet puts itself only on a limb, at the joint where the limb meets its parent.
void BuildTourniquet(GameObject& root) {
  auto* cloth = MakeCloth(root, ClothSprite(7, 3, Color{0.85f, 0.85f, 0.8f, 1}, 41), kTourniquetKind,
                          {{kWearUpperArm, {0, -2 * kPx}, nullptr},
                           {kWearLowerArm, {0, -2 * kPx}, nullptr},
                           {kWearUpperLeg, {0, -2 * kPx}, nullptr},
                           {kWearLowerLeg, {0, -2 * kPx}, nullptr}},
                          0.1f);
  cloth->wearFromOutside = true;
  cloth->wearChilds = false;
  auto* tourniquet = root.AddComponent<game::TourniquetBehaviour>();
  tourniquet->clothBehaviour = cloth;
}

std::shared_ptr<Sprite> LifeVestSprite() {
  return PaintItemSprite(14, 16, [](int x, int y) {
    bool band = y == 5 || y == 10;
    return Painter::Shade(Color{0.98f, 0.5f, 0.1f, 1}, band ? 0.6f : 1.0f - 0.01f * y);
  });
}

// Jointed to the torso, so that its own righting turns the wearer upright in water.
void BuildLifeVest(GameObject& root) {
  auto* cloth = MakeCloth(root, LifeVestSprite(), kLifeVestKind, {{kWearTorso, {0, 1 * kPx}, nullptr}}, 1.0f);
  cloth->disableCollisionOnWear = false;
  cloth->wearChilds = false;
  // Buoyant enough to hold its wearer's chest at the surface.
  root.GetComponent<game::PhysicalBehaviour>()->floatage = kVestFloatage;
  auto* vest = root.AddComponent<game::WaterWestBehaviour>();
  vest->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  vest->clothBehaviour = cloth;
}

struct Entry {
  int32_t id;
  const char* name;
  const char* description;
  void (*build)(GameObject&);
};

const Entry kEntries[] = {
    {kShirtId, "Shirt", "Put it on a human's torso by touch; the sleeves come along.", BuildShirt},
    {kTrousersId, "Trousers", "Touch a human's thigh with them: both legs are dressed.", BuildTrousers},
    {kHelmetId, "Helmet", "A metal helmet: blades no longer cut the head that wears it.", BuildHelmet},
    {kGasMaskId, "Gas Mask", "Keeps its wearer breathing under water and in gas.", BuildGasMask},
    {kFireSuitId, "Fireproof Suit", "Jacket, hood and trousers: whatever wears them can no longer burn.",
     BuildFireSuit},
    {kBackpackId, "Backpack", "Worn on the back; a free firearm that touches it hangs in it until taken.",
     BuildBackpack},
    {kTourniquetId, "Tourniquet", "Touch a limb with it: the limb and what lies below it stop bleeding.",
     BuildTourniquet},
    {kLifeVestId, "Life Vest", "Keeps its wearer upright and afloat in water.", BuildLifeVest},
};

std::shared_ptr<Sprite> IconOf(const char* name) {
  GameObject* object = Templates::Get(name);
  auto* renderer = object ? object->GetComponent<SpriteRenderer>() : nullptr;
  return renderer ? renderer->sprite : nullptr;
}

}  // namespace

void RegisterClothes() {
  for (const Entry& entry : kEntries) {
    Templates::Register(entry.name, entry.build);
    AddCatalogueItem(entry.id, entry.name, entry.description, IconOf(entry.name), game::ItemCategory::Cloth);
  }
}

}  // namespace content
