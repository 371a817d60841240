/*
 * Builds the Halloween boss map in code: a painted graveyard, souls to collect, a ritual dagger, a
 * totem, the boss and the scenery left after its defeat. HalloweenMap fills in settings and
 * function pointers; the world itself is made when buildWorld runs BuildHalloween. There the
 * sprite painters feed the Add functions, which link game components by pointer, with
 * HalloweenBossIntroduction as the hub that receives boss objects, motion, music and end screens.
 * What must wait for the fight is created inactive or disabled. GroundTop is the shared height
 * curve, so props placed through it stand on the painted ground.
 */
#include <cmath>
#include <string>

#include "content/catalogue/Blades.h"
#include "content/catalogue/Catalogue.h"
#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/ParticleLooks.h"
#include "content/maps/BossFurniture.h"
#include "content/maps/BossPieces.h"
#include "content/maps/MapPieces.h"
#include "content/maps/MapScenes.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/bosses/BossHealthbar.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/HalloweenBoss.h"
#include "game/bosses/HalloweenBossIntroduction.h"
#include "game/bosses/HalloweenBossMotion.h"
#include "game/bosses/HalloweenMainTotem.h"
#include "game/core/ActionManager.h"
#include "game/items/devices/HalloweenTotemTrigger.h"
#include "game/living/SharpBehaviour.h"

using namespace engine;

namespace content {

namespace {
// Edges of the painted ground in world units. BuildHalloween puts the terrain at (kLeft, kBottom),
// and GroundSprite turns pixels into world places from the same corner, so picture and placement
// must change together.
constexpr float kLeft = -44, kRight = 44;
constexpr float kBottom = -6;
constexpr float kPixelsPerUnit = 16;
// The totem and its sockets take their x from here. The first view is centred on x 0 too, so
// another value moves the totem off the middle of it.
constexpr float kTotemX = 0;
// Where the boss comes in, above the totem, and the souls the totem asks for.
constexpr Vec3 kArrivalPoint{0, 10, 0};
// Two of them in the first view (right of the spawn menu), the others out along the graveyard.
constexpr float kSoulPlaces[] = {-30, -16, -3, 7, 24};
// Must stay at 2 or more: AddFace divides by kTeeth - 1 to spread the row, and a single tooth
// would give 0 / 0.
constexpr int kTeeth = 10;
constexpr const char* kRitualDagger = "Ritual Dagger";
// The ground around the totem where a killing stab wakes it.
constexpr float kTotemZoneWidth = 6, kTotemZoneHeight = 7;
const Color kEarth{0.2f, 0.17f, 0.2f, 1};
const Color kSoulBlue{0.45f, 0.85f, 1, 1};
const Color kPumpkin{0.95f, 0.48f, 0.08f, 1};
const Color kBone{0.88f, 0.86f, 0.8f, 1};

// Two sine waves added, so the height stays within 0.45 + 0.25 = 0.7 of zero, below the 1.5 where
// the ground picture ends. At x = 0 the first wave is 0 and the second gives 0.25 * sin(2), about
// 0.23. Amplitudes that add up to more than 1.5 would cut the hilltops flat.
float GroundTop(float x) { return 0.45f * std::sin(x * 0.13f) + 0.25f * std::sin(x * 0.37f + 2); }

// Turns the centre of each pixel (hence the + 0.5) into world x and y and compares it with
// GroundTop, so the picture agrees with the height that props are placed by. The size comes to 88
// * 16 = 1408 by 7.5 * 16 = 120 pixels.
std::shared_ptr<Sprite> GroundSprite() {
  int w = static_cast<int>((kRight - kLeft) * kPixelsPerUnit), h = static_cast<int>((1.5f - kBottom) * kPixelsPerUnit);
  return PaintMapSprite(w, h, kPixelsPerUnit, [](int px, int py) -> Color {
    float x = kLeft + (px + 0.5f) / kPixelsPerUnit, y = kBottom + (py + 0.5f) / kPixelsPerUnit;
    float top = GroundTop(x);
    if (y > top) return Color::clear();
    // The upper 0.2 units, about 3 pixels, get the green of grass; deeper pixels are earth.
    Color c = top - y < 0.2f ? Color{0.22f, 0.3f, 0.18f, 1} : kEarth;
    return Painter::Shade(c, 0.85f + 0.2f * Painter::Noise(px, py, 41));
  });
}

// A disc of radius 20 pixels inside a fading halo: the alpha is 0.25 at r = 20, where (32 - 20) /
// 12 is 1, and reaches 0 at r = 32. Dividing px and py by 3 as integers gives the disc patches of
// 3 by 3 pixels with one shade.
std::shared_ptr<Sprite> MoonSprite() {
  return PaintMapSprite(64, 64, 8, [](int px, int py) -> Color {
    float dx = px - 31.5f, dy = py - 31.5f, r = std::sqrt(dx * dx + dy * dy);
    if (r < 20) return Painter::Shade({0.96f, 0.92f, 0.78f, 1}, 0.9f + 0.1f * Painter::Noise(px / 3, py / 3, 5));
    if (r < 32) return {0.9f, 0.85f, 0.7f, 0.25f * (32 - r) / 12};
    return Color::clear();
  });
}

// A slab of 13 rows below a circle of radius 6 around (6.5, 13), which rounds the top. The cross
// is just a darker shade of the same stone, and the seed changes the grain but not the shape. The
// pivot at the foot lets the caller place a stone by ground height.
std::shared_ptr<Sprite> GraveSprite(int seed) {
  return PaintMapSprite(14, 20, 16, [seed](int x, int y) -> Color {
    float dx = x - 6.5f, dy = y - 13.0f;
    bool stone = (y < 13 && x >= 1 && x <= 12) || dx * dx + dy * dy < 36;
    if (!stone) return Color::clear();
    bool cross = (x >= 6 && x <= 7 && y >= 6 && y <= 15) || (y >= 11 && y <= 12 && x >= 4 && x <= 9);
    return Painter::Shade({0.45f, 0.45f, 0.5f, 1}, (cross ? 0.7f : 0.95f) + 0.1f * Painter::Noise(x, y, seed));
  }, {0.5f, 0});
}

std::shared_ptr<Sprite> DeadTreeSprite() {
  return PaintMapSprite(48, 80, 16, [](int x, int y) -> Color {
    // Half the trunk's width in pixels: 4 at the root, about 1.6 at row 79. The sine in the next
    // test moves the trunk's middle by up to 2 pixels, which bends it.
    float trunk = 4 - y * 0.03f;
    bool wood = std::abs(x - 24 - std::sin(y * 0.08f) * 2) < trunk;
    // Four branches start at rows 30, 42, 54 and 66, the first to the left and then by turns. A
    // branch climbs 18 rows and moves 1.1 pixels sideways per row, so it ends nearly 19 pixels
    // out, inside the 24 on its side; the last is cut short by the top of the picture. The !wood
    // test is needed because a later branch would otherwise overwrite a hit with false.
    for (int b = 0; b < 4 && !wood; ++b) {
      float from = 30.0f + b * 12, side = b % 2 ? 1.0f : -1.0f;
      float along = (y - from) * 1.1f;
      wood = y > from && y < from + 18 && std::abs(x - 24 - side * along) < 1.8f - along * 0.05f;
    }
    return wood ? Color{0.12f, 0.09f, 0.1f, 1} : Color::clear();
  }, {0.5f, 0});
}

// Four carved faces of 22 rows, 88 in total. y / 22 picks the face and y % 22 the row within it,
// so one set of eye and mouth tests serves them all; the face number also shifts the wood grain.
// The lowest 4 rows of a face reach 11 pixels from the middle instead of 9, which makes a ledge
// between the blocks.
std::shared_ptr<Sprite> TotemSprite() {
  return PaintMapSprite(32, 88, 16, [](int x, int y) -> Color {
    if (std::abs(x - 15.5f) > 11 - (y % 22 < 4 ? 0 : 2)) return Color::clear();
    int face = y / 22;
    float fx = x - 15.5f, fy = static_cast<float>(y % 22) - 12;
    bool eye = (std::abs(fx - 4) < 2 || std::abs(fx + 4) < 2) && std::abs(fy - 2) < 1.6f;
    bool mouth = std::abs(fx) < 5 && std::abs(fy + 4) < 1;
    Color wood = Painter::Shade({0.38f, 0.24f, 0.16f, 1}, 0.8f + 0.15f * std::sin(x * 0.9f + face));
    return eye || mouth ? Color{0.1f, 0.06f, 0.06f, 1} : wood;
  }, {0.5f, 0.5f});
}

// The totem stands on the ground with its middle where its object is, so that the camera
// that flies to the totem centres the whole stack of sockets, clear of the screen's edges.
constexpr float kTotemHeight = 88.0f / 16.0f;

// The head: a huge pumpkin skull; its eyes, teeth and jaw are parts of their own.
std::shared_ptr<Sprite> HeadSprite() {
  // An ellipse with half axes of 35 and 30 pixels, about 4.4 by 3.75 units in full. The cosine
  // shades it in upright ribs: 1.0 in the middle, where dx is 0, down to 0.6 where dx * 9 reaches
  // pi, at a dx of about 0.35.
  return PaintMapSprite(72, 64, 16, [](int px, int py) -> Color {
    float dx = (px - 35.5f) / 35, dy = (py - 31.5f) / 30;
    if (dx * dx + dy * dy > 1) return Color::clear();
    float ribs = 0.8f + 0.2f * std::cos(dx * 9);
    return Painter::Shade(kPumpkin, ribs * (0.9f + 0.1f * Painter::Noise(px, py, 13)));
  });
}

std::shared_ptr<Sprite> EyeSprite() {
  return PaintMapSprite(16, 12, 16, [](int x, int y) -> Color {
    float dx = (x - 7.5f) / 7.5f, dy = (y - 5.5f) / 5.5f;
    // The second test cuts the top of the ellipse like a roof: rows above 8 go near the middle,
    // but rows above 6 at the outermost columns, so both corners slant down.
    if (dx * dx + dy * dy > 1 || y > 9 - std::abs(x - 7.5f) * 0.4f) return Color::clear();
    return {1, 0.9f, 0.35f, 1};
  });
}

// The half width grows from 0.5 in row 0, a single pixel, to 2.6 in row 6, the full five, so the
// tooth points down. With the pivot on the top edge it hangs from the place it is given.
std::shared_ptr<Sprite> ToothSprite() {
  return PaintMapSprite(5, 7, 16, [](int x, int y) -> Color {
    return std::abs(x - 2) <= y * 0.35f + 0.5f ? kBone : Color::clear();
  }, {0.5f, 1});
}

// The top row fills the 44 pixels, and each row below loses 0.8 of a pixel on both sides; row 0
// keeps columns 7 to 36.
std::shared_ptr<Sprite> JawSprite() {
  return PaintMapSprite(44, 10, 16, [](int x, int y) -> Color {
    return std::abs(x - 21.5f) < 22 - (9 - y) * 0.8f ? Color{0.15f, 0.05f, 0.03f, 1} : Color::clear();
  });
}

std::shared_ptr<Sprite> HandSprite(bool left) {
  return PaintMapSprite(28, 30, 16, [left](int px, int py) -> Color {
    // The hand is drawn once, thumb to the right, and the left one reads that drawing backwards:
    // px 0 becomes x 27. The 27 is the width less one and must follow it if the picture is
    // resized.
    int x = left ? 27 - px : px;
    bool palm = x >= 6 && x <= 20 && py <= 12 && py >= 2;
    bool finger = false;
    // Fingers three pixels wide around columns 7, 11, 15 and 19; f % 2 makes the second and fourth
    // 4 pixels longer.
    for (int f = 0; f < 4; ++f) finger = finger || (std::abs(x - (7 + f * 4)) <= 1 && py > 12 && py < 24 + (f % 2) * 4);
    bool thumb = py >= 6 && py <= 8 && x >= 20 - 0 && x <= 26;
    return palm || finger || thumb ? Painter::Shade(kBone, 0.85f + 0.15f * Painter::Noise(px, py, 29)) : Color::clear();
  });
}

// A black, slightly curved blade over a bone grip, its point up.
std::shared_ptr<Sprite> DaggerSprite() {
  constexpr int kWidth = 6, kBlade = 16, kGrip = 8;
  return PaintItemSprite(kWidth, kBlade + kGrip, [](int x, int y) -> Color {
    if (y < kGrip) return std::abs(x - 2.5f) <= 1.2f ? Painter::Shade(kBone, 0.8f + 0.04f * y) : Color::clear();
    if (y == kGrip) return x >= 0 && x < kWidth ? Color{0.45f, 0.1f, 0.12f, 1} : Color::clear();
    float along = static_cast<float>(y - kGrip) / kBlade;
    // The centre line drifts by up to 1.2 pixels with the square of the height, so the curve shows
    // mostly near the point. The half width holds at 2.2 until along is 0.75 and then shrinks: in
    // the last row, where along is 0.9375, it is 0.55 around 3.55, which leaves one pixel for the
    // tip.
    float centre = 2.5f + 1.2f * along * along, half = 2.2f * std::min(1.0f, (1 - along) * 4);
    float dx = std::abs(x - centre);
    return dx <= half ? Painter::Shade({0.16f, 0.12f, 0.2f, 1}, 1.2f - 0.4f * dx / 2.2f) : Color::clear();
  });
}

// The graveyard's dagger: whatever body it stabs dies, and a moment later its soul bursts
// out of the wound with a wail.
void RegisterRitualDagger() {
  // Keeps a second build of the map from registering the same name again.
  if (Templates::Has(kRitualDagger)) return;
  Templates::Register(kRitualDagger, [](GameObject& root) {
    game::SharpBehaviour* dagger = Blade(root, DaggerSprite(), 16 / 32.0f, 8 / 32.0f, 0.12f, 0.4f);
    dagger->sharpThreshold = 3;
    dagger->damage = {10, 18};
    dagger->damageRadius = {{1, 2}, {2, 2}};
    dagger->sharpLimits = {-0.3f, 0.8f};
    dagger->stabSound = MelodyClip("Dagger stab", {660, 330}, 0.06f, 0.6f);
    dagger->instantKill = true;
    dagger->impactEffect = BurstTemplate("Soul Release", kSoulBlue, 36);
    dagger->impactSound = MelodyClip("Soul wail", {392, 370, 330, 262}, 0.18f, 0.6f);
  });
}

void AddNight() {
  AddSkyGradient({0.24f, 0.12f, 0.28f, 1}, {0.04f, 0.03f, 0.1f, 1}, 4);
  GameObject* moon = AddScenery("Moon", MoonSprite(), {-10, 9, 30}, kSkyOrder);
  FollowCamera(*moon, 0.95f, 0.95f);
}

void AddGraveyard() {
  // Trees are sunk 0.2 and graves 0.1 below the curve, because their feet are flat and the ground
  // slopes. The slope is at most about 0.15, so under a grave's half width of 0.375 the ground
  // drops by less than 0.06 and no gap opens.
  for (float x : {-38.0f, -27.0f, -13.0f, 21.0f, 37.0f})
    AddScenery("Dead Tree", DeadTreeSprite(), {x, GroundTop(x) - 0.2f, 2}, kNearOrder);
  int seed = 0;
  for (float x : {-31.0f, -29.5f, -16.0f, -5.5f, 6.0f, 8.5f, 19.0f, 26.0f, 33.0f})
    AddScenery("Grave", GraveSprite(++seed), {x, GroundTop(x) - 0.1f, 1}, kPropOrder);
}

// A stab with the ritual dagger beside the totem wakes it: its top face opens burning eyes
// and flames rise around it.
void AddTotemWaking(GameObject& totem) {
  Vec3 at = totem.transform()->position();
  // AddZone takes a centre and a size, so half the height is added to the ground level: the zone
  // then runs from the ground at the totem up to 7 units above it.
  GameObject* zone = AddZone("Totem Altar", {at.x, GroundTop(at.x) + kTotemZoneHeight / 2}, {kTotemZoneWidth, kTotemZoneHeight});
  zone->transform()->SetParent(totem.transform(), true);
  auto* waking = zone->AddComponent<game::HalloweenTotemTrigger>();
  // Half a unit below the top of the totem is where the highest carved face has its eyes, and the
  // two glows at 0.25 to each side match the 4 pixels between a carved eye and the middle.
  // Redrawing TotemSprite means moving these too.
  GameObject* eyes = AddScenery("Totem Eyes", GlowSprite({1, 0.25f, 0.1f, 1}, 0.45f), {at.x, at.y + kTotemHeight / 2 - 0.5f, -0.2f}, 2);
  eyes->transform()->SetParent(totem.transform(), true);
  for (float x : {-0.25f, 0.25f}) {
    GameObject* eye = AddScenery("Eye Glow", GlowSprite({1, 0.6f, 0.2f, 1}, 0.3f), {at.x + x, eyes->transform()->position().y, -0.25f}, 3);
    eye->transform()->SetParent(eyes->transform(), true);
  }
  // Eyes and flames start switched off and are handed to the trigger below, which needs both
  // objects for the waking.
  eyes->SetActive(false);
  ParticleSystem* flames = AddMotes(totem, "Totem Flames", {1, 0.45f, 0.1f, 0.8f}, 24, 1.2f, true);
  flames->gameObject()->SetActive(false);
  waking->eyesObject = eyes;
  waking->particleObject = flames->gameObject();
}

// The totem with a socket for each soul, lit as the souls come back to it.
game::HalloweenMainTotem* AddTotem(game::HalloweenBossIntroduction* intro, GameObject* arrival) {
  // The object's y is the middle of the stack: ground level, less 0.1 to bed it in, plus half of
  // 5.5. With the ground at about 0.23 that is about 2.88.
  GameObject* totem = AddScenery("Main Totem", TotemSprite(), {kTotemX, GroundTop(kTotemX) - 0.1f + kTotemHeight / 2, 0},
                                 kPropOrder);
  auto* main = totem->AddComponent<game::HalloweenMainTotem>();
  main->cameraComponent = Camera::main();
  main->bossIntroduction = intro;
  main->bossIntroductionPoint = arrival->transform();
  main->totemLookOrtho = 6;
  main->bossIntroductionOrtho = 11;
  AddTotemWaking(*totem);
  return main;
}

void AddSouls(game::HalloweenMainTotem* totem) {
  // The tap handlers run long after this function has returned, so they hold the totem through a
  // Ref and test it before use.
  Ref<game::HalloweenMainTotem> main = totem;
  // The count must not exceed the entries of kSoulPlaces. Sockets climb the totem in a zigzag,
  // 0.95 apart and 0.35 to either side; the fifth sits 0.8 + 4 * 0.95 = 4.6 above the ground,
  // still below the totem's top.
  for (int i = 0; i < 5; ++i) {
    GameObject* slot = AddScenery("Totem Soul " + std::to_string(i + 1), GlowSprite(kSoulBlue, 0.7f),
                                  {kTotemX + (i % 2 ? 0.35f : -0.35f), GroundTop(kTotemX) + 0.8f + i * 0.95f, -0.1f}, 1);
    slot->transform()->SetParent(totem->transform(), true);
    slot->SetActive(false);
    float x = kSoulPlaces[i];
    Ref<GameObject> visual = slot;
    // The wisp switches itself off and then reports its own socket to the totem, so one wisp
    // stands for one socket. The i % 3 term spreads the wisps over heights of 2.2, 3.0 and 3.8
    // above the ground.
    GameObject* wisp = AddTapTarget("Soul", {x, GroundTop(x) + 2.2f + (i % 3) * 0.8f, 0}, 0.6f, [main, visual](GameObject& soul) {
      soul.SetActive(false);
      if (main) main->CollectSoul(visual.get());
    });
    wisp->AddComponent<SpriteRenderer>()->sprite = GlowSprite(kSoulBlue, 1.1f);
    AddMotes(*wisp, "Soul Glow", {0.5f, 0.85f, 1, 0.6f}, 6, 0.3f, true);
  }
}

// The dagger lies right of the totem, where the first view shows it.
void PlaceRitualDagger() {
  constexpr float kX = 6;
  // The sprite is painted point up, so a quarter turn lays it flat. The template has to be
  // registered before this call, which is why BuildHalloween calls RegisterRitualDagger first.
  GameObject* dagger = Instantiate(Templates::Get(kRitualDagger), {kX, GroundTop(kX) + 0.3f, 0}, Quaternion::Euler(0, 0, 90));
  if (dagger) game::ActionManager::AddObject(dagger);
}

// The root carries the motion and the arrival, while the boss component sits on the head below it;
// BuildHalloween needs all three to finish the wiring.
struct HalloweenParts {
  GameObject* root = nullptr;
  game::HalloweenBoss* boss = nullptr;
  game::HalloweenBossMotion* motion = nullptr;
};

// A hand that hangs beside the head: its hits go to its own health, and its animator
// clenches it while it strikes.
GameObject* AddHand(game::HalloweenBoss* boss, GameObject* head, bool left) {
  Ref<game::HalloweenBoss> b = boss;
  // One handler serves both hands: the captured side decides which arm's damage method is called.
  // The Ref is tested since a hit may come after the boss is gone.
  auto hit = [b, left](int damage) {
    if (!b) return;
    if (left) b->OnDamagedLArm(damage);
    else b->OnDamagedRArm(damage);
  };
  GameObject* hand = AddBossPart(left ? "Left Hand" : "Right Hand", head, HandSprite(left),
                                 {left ? -3.4f : 3.4f, -2.4f, 0}, 14, hit);
  Animator* animator = AddPulseAnimator(*hand, "isAttack", "", 0.85f, 1.15f);
  ParticleSystem* smoke = AsDust(BurstParticles(*hand, "Hand Dust", 24, {0.5f, 0.45f, 0.4f, 0.8f}));
  ParticleSystem* wisps = AddMotes(*hand, "Hand Wisps", {1, 0.5f, 0.1f, 0.5f}, 4, 0.5f, true);
  (left ? boss->lArmSprites : boss->rArmSprites).push_back(hand->GetComponent<SpriteRenderer>());
  boss->spritesToDissolve.push_back(hand->GetComponent<SpriteRenderer>());
  if (left) {
    boss->leftHandTransform = hand->transform();
    boss->leftHandAnimator = animator;
    boss->leftHandSmoke = smoke;
    boss->lArmParticle = wisps;
  } else {
    boss->rightHandTransform = hand->transform();
    boss->rightHandAnimator = animator;
    boss->rightHandSmoke = smoke;
    boss->rArmParticle = wisps;
  }
  boss->ownColliders.push_back(hand->GetComponent<Collider2D>());
  return hand;
}

void AddFace(game::HalloweenBoss* boss, GameObject* head) {
  // The head passed in here is the skull object, so the face parts move with it. The jaw, eyes and
  // teeth get no damage handler, and the small negative z steps set each layer in front of the one
  // it lies on.
  GameObject* jaw = AddBossPart("Jaw", head, JawSprite(), {0, -0.9f, -0.01f}, 11, nullptr);
  boss->headSprites.push_back(jaw->GetComponent<SpriteRenderer>());
  for (float x : {-1.1f, 1.1f}) {
    GameObject* eye = AddBossPart("Eye", head, EyeSprite(), {x, 0.55f, -0.02f}, 12, nullptr);
    boss->eyes.push_back(eye->GetComponent<SpriteRenderer>());
  }
  for (int i = 0; i < kTeeth; ++i) {
    // Spreads the teeth evenly from -1.25 to 1.25 along the jaw, both ends included. With ten
    // teeth the step is 2.5 / 9, about 0.28, slightly less than a tooth's width of 5 / 16, so the
    // row has no gaps.
    float x = -1.25f + 2.5f * static_cast<float>(i) / (kTeeth - 1);
    GameObject* tooth = AddBossPart("Tooth", jaw, ToothSprite(), {x, 0.28f, -0.01f}, 12, nullptr);
    boss->tooths.push_back(tooth);
  }
  // Copied from the created material so that the red set here belongs to this copy.
  auto eyes = std::make_shared<Material>(*Material::Create("Engine/SpriteUnlit"));
  eyes->SetColorValue({1, 0.15f, 0.1f, 1});
  boss->secondPhaseEyesMateiral = eyes;
}

void AddHeadEffects(game::HalloweenBoss* boss, GameObject* head) {
  boss->headParticle = AddMotes(*head, "Head Embers", {1, 0.55f, 0.15f, 0.7f}, 10, 1.6f, true);
  boss->secondPhaseVFX = AddMotes(*head, "Rage Flames", {1, 0.2f, 0.05f, 0.8f}, 40, 2, false);
  boss->howlVFX = AsDust(BurstParticles(*head, "Howl", 60, {0.6f, 0.9f, 1, 0.8f}));
  // The same offset as the jaw, so this point lies in the mouth.
  GameObject* point = GameObject::Create("Soul Point", head->transform());
  point->transform()->SetLocalPosition({0, -0.9f, 0});
  boss->headSoulPoint = point->transform();
  auto* source = head->AddComponent<AudioSource>();
  source->playOnAwake = false;
  boss->audioSource = source;
  boss->howlSound = MelodyClip("Boss howl", {110, 98, 82, 73}, 0.45f, 0.9f);
  boss->randomSounds = {MelodyClip("Boss laugh", {220, 0, 196, 0, 175}, 0.12f, 0.6f),
                        MelodyClip("Boss groan", {92, 87, 82}, 0.4f, 0.7f)};
  boss->soulAttackSound = MelodyClip("Soul call", {440, 523, 659, 880}, 0.12f, 0.5f);
}

void RegisterSoulTemplate() {
  if (Templates::Has("Boss Soul")) return;
  Templates::Register("Boss Soul", [](GameObject& root) {
    auto* renderer = root.AddComponent<SpriteRenderer>();
    renderer->sprite = GlowSprite({0.55f, 0.9f, 1, 1}, 0.9f);
    // Above the head's parts, which use orders 10 to 14, so a soul is drawn in front of the boss.
    renderer->sortingOrder = 16;
  });
}

// Assembles the boss with two switches. The head is off while parts are added and fields filled,
// and goes on in the last step, so the boss component does not start half wired. The root stays
// off when this returns, which keeps the finished boss asleep; BuildHalloween passes it to the
// introduction in bossObjects.
HalloweenParts AddHalloweenBoss(game::HalloweenBossIntroduction* intro) {
  HalloweenParts parts;
  parts.root = GameObject::Create("Halloween Boss");
  parts.root->transform()->SetPosition(kArrivalPoint);
  parts.root->SetActive(false);
  GameObject* head = GameObject::Create("Head", parts.root->transform());
  head->SetActive(false);
  auto* boss = head->AddComponent<game::HalloweenBoss>();
  Ref<game::HalloweenBoss> b = boss;
  AddBossPart("Skull", head, HeadSprite(), {0, 0, 0}, 10, [b](int damage) {
    if (b) b->OnDamagedHead(damage);
  });
  // Relies on the skull being the head's first child; a part added to the head before it would be
  // picked up here instead.
  GameObject* skull = head->transform()->GetChild(0)->gameObject();
  boss->headSprites.push_back(skull->GetComponent<SpriteRenderer>());
  boss->spritesToDissolve.push_back(skull->GetComponent<SpriteRenderer>());
  boss->ownColliders.push_back(skull->GetComponent<Collider2D>());
  // The path names the jaw as a child of the skull. AddFace creates that jaw one line later, under
  // these same names, so renaming either part means changing the path.
  boss->headAnimator = AddPulseAnimator(*head, "IsAttack", "Skull/Jaw", 1.1f, 1.6f);
  AddFace(boss, skull);
  AddHeadEffects(boss, head);
  AddHand(boss, head, false);
  AddHand(boss, head, true);
  RegisterSoulTemplate();
  boss->headSoulPrefab = Templates::Get("Boss Soul");
  boss->explosionPrefab = BurstTemplate("Boss Smash", {1, 0.6f, 0.2f, 1}, 30);
  boss->targetDestroyVFX = BurstTemplate("Boss Snatch", {0.6f, 0.3f, 0.9f, 1}, 24);
  boss->armExplosionPrefab = BurstTemplate("Boss Bone Burst", kBone, 40);
  boss->soulImpactPrefab = BurstTemplate("Soul Impact", {0.5f, 0.9f, 1, 1}, 20);
  boss->toothParticle = AsChips(BurstParticles(*skull, "Tooth Chips", 8, kBone));
  boss->groundMask = kBossGroundMask;
  boss->hitMask = kBossTargetMask;
  boss->soulHitMask = kBossTargetMask;
  boss->armsRange = 30;
  boss->soulRange = 30;
  boss->dissolveMaterial = BossDissolveMaterial();
  boss->dissolveProperty = kBossDissolveProperty;
  boss->introduction = intro;

  parts.motion = parts.root->AddComponent<game::HalloweenBossMotion>();
  parts.motion->visuals = head->transform();
  parts.motion->SetEnabled(false);
  boss->bossMotion = parts.motion;
  parts.boss = boss;
  head->SetActive(true);
  return parts;
}

// What the graveyard looks like once its boss is gone: the pumpkin head rests by the
// totem, burnt out, under a calmer sky.
GameObject* AddDefeatedLook() {
  // Stays hidden in the map until the introduction, which gets it as defeatedBossMapChanges, has
  // use for it.
  GameObject* look = GameObject::Create("Defeated Boss Map Changes");
  GameObject* husk = AddScenery("Burnt Out Head", HeadSprite(), {6, GroundTop(6) + 1.6f, 0}, kPropOrder + 1);
  husk->GetComponent<SpriteRenderer>()->color = {0.35f, 0.3f, 0.3f, 1};
  husk->transform()->SetParent(look->transform(), true);
  husk->transform()->SetLocalEulerAngles({0, 0, -25});
  AddWorldLabel("The graveyard rests.", {0, 6}, 0.6f, {0.8f, 0.75f, 0.9f, 0.8f})
      ->transform()
      ->SetParent(look->transform(), true);
  look->SetActive(false);
  return look;
}

// Order matters here: the introduction must exist before the totem and the boss, which keep
// pointers to it, and the totem before the souls that report to it. The fight object is inactive
// while its introduction is filled in and is activated last, so the introduction does not start
// with empty fields.
void BuildHalloween() {
  AddNight();
  AddBedrock(kBottom, 2000, {0.12f, 0.1f, 0.12f, 1});
  AddTerrain("Graveyard", GroundSprite(), {kLeft, kBottom});
  AddGraveyard();

  GameObject* fight = GameObject::Create("Halloween Fight");
  fight->SetActive(false);
  auto* intro = fight->AddComponent<game::HalloweenBossIntroduction>();
  GameObject* arrival = GameObject::Create("Boss Arrival Point");
  arrival->transform()->SetPosition(kArrivalPoint);
  game::HalloweenMainTotem* totem = AddTotem(intro, arrival);
  AddSouls(totem);
  RegisterRitualDagger();
  PlaceRitualDagger();

  HalloweenParts parts = AddHalloweenBoss(intro);
  FightMusicHost music = AddFightMusic({"Halloween", 110, {0, 2, 3, 5, 7, 8, 11}, 118, 0.35f, 0.7f});
  game::HalloweenBoss* boss = parts.boss;
  boss->healthbar = AddBossHealthbar("Halloween Boss", "The pumpkin that ate the harvest moon");
  boss->musicManager = music.music;
  boss->postProcessingVolume = AddBossScreenEffects();

  GameObject* manager = GameObject::Create("Fight Manager");
  AddMotes(*manager, "Graveyard Mist", {0.6f, 0.5f, 0.8f, 0.25f}, 8, 20, true);
  manager->SetActive(false);

  intro->bossObjects = {parts.root};
  intro->defeatedBossMapChanges = AddDefeatedLook();
  intro->manager = manager;
  intro->motion = parts.motion;
  intro->music = music.music;
  intro->musicSource = music.source;
  intro->outroCanvas = AddOutroCanvas("The Halloween boss is beaten!", "The Pumpkin Lantern is yours: find it in the spawn menu.");

  // The boss's arrival is the scene event that starts the fight.
  auto* entrance = parts.root->AddComponent<BossArrival>();
  Ref<game::HalloweenBossIntroduction> starter = intro;
  // The arrival calls this when it is done, so the fight starts with the boss in place and not
  // when its object is switched on.
  entrance->arrived = [starter] {
    if (starter) starter->StartFight();
  };
  fight->SetActive(true);
}

std::shared_ptr<Sprite> Thumbnail() { return HeadSprite(); }
}  // namespace

BuiltInMap HalloweenMap() {
  // BuildHalloween and Thumbnail are stored as functions, so asking for this entry paints and
  // creates nothing. The movement limits stop 4 units short of the ground's ends at -44 and 44.
  BuiltInMap map;
  map.scene = kHalloweenScene;
  map.thumbnail = Thumbnail;
  map.sky = {0.1f, 0.06f, 0.16f, 1};
  map.cameraStart = {0, 3, -10};
  map.cameraSize = 7;
  map.movementMin = {-40, -4};
  map.movementMax = {40, 24};
  map.buildWorld = BuildHalloween;
  return map;
}

}  // namespace content
