/*
 * Builds the moon boss map in code: cratered ground, a cave behind a veil of dust, a zone for the
 * summoning charge, and the boss with its shield, eyes and sleds. MoonMap hands out settings and
 * functions; BuildMoon makes the world and PlaceMoonItems adds the charge. BuildMoon wires
 * everything to one MoonieBossIntroduction, which holds the boss, both sets of cave eyes, music
 * and camera. The summoning trigger leads to the introduction, and the boss's arrival then starts
 * the fight. Boss parts send their hits back through handlers that hold a Ref and test it first.
 */
#include <cmath>
#include <string>

#include "content/catalogue/BossItems.h"
#include "content/catalogue/DevicePieces.h"
#include "content/maps/BossFurniture.h"
#include "content/maps/BossPieces.h"
#include "content/maps/MapPieces.h"
#include "content/maps/MapScenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/bosses/BossHealthbar.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/HalloweenBossMotion.h"
#include "game/bosses/MoonBoss.h"
#include "game/bosses/MoonBossSled.h"
#include "game/bosses/MoonFrontDissolve.h"
#include "game/bosses/MoonieBossIntroduction.h"
#include "game/bosses/MoonieSummonTrigger.h"
#include "game/core/HitParticle.h"

using namespace engine;

namespace content {

namespace {
// GroundSprite counts its pixels from (kLeft, kBottom), and BuildMoon places the terrain at that
// same corner, so the surface lines up with GroundTop as long as both use these values.
constexpr float kLeft = -40, kRight = 40;
constexpr float kBottom = -6;
constexpr float kPixelsPerUnit = 16;
// The ground the fallen sleds drop through once they have touched it.
constexpr int kMoonGroundLayer = game::MoonBossSled::kGroundLayer;
// The cave in the crater wall to the east: its mouth, where the charge must go off, and
// the boss's arrival point in front of it.
constexpr float kCaveX = 24;
// Four units to the left of kCaveX and high above the ground, so the boss hovers beside the mouth
// instead of in front of it.
constexpr Vec3 kArrivalPoint{20, 8, 0};
// AddSled spaces the sleds for three: a fourth would land at 2.2 pi, on the upper right side of
// the boss instead of below it.
constexpr int kSledCount = 3;
const Color kRegolith{0.55f, 0.56f, 0.6f, 1};
const Color kMoonPink{0.95f, 0.55f, 0.8f, 1};

// Below 1 inside the ellipse, 1 on its rim, above 1 outside. For a point 40 to the side with a
// radius of 80 it gives 1600 / 6400 = 0.25. Both radii must be nonzero.
float Ellipse(float dx, float dy, float rx, float ry) { return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry); }

// Sums a gentle wave, a dip and a cliff. The dip is 1.2 deep at x = -8 and fades to both sides;
// the cliff is an S curve that is near 0 at x = 20, 1.75 at x = 30 and close to 3.5 at x = 40. The
// total stays between -1.5 and 3.8, inside the picture's range of -6 to 5.
float GroundTop(float x) {
  float crater = -1.2f * std::exp(-((x + 8) * (x + 8)) / 30.0f);
  float wall = 3.5f / (1 + std::exp(-(x - 30) * 0.8f));
  return 0.3f * std::sin(x * 0.21f) + crater + wall;
}

std::shared_ptr<Sprite> GroundSprite() {
  int w = static_cast<int>((kRight - kLeft) * kPixelsPerUnit), h = static_cast<int>((5 - kBottom) * kPixelsPerUnit);
  return PaintMapSprite(w, h, kPixelsPerUnit, [](int px, int py) -> Color {
    float x = kLeft + (px + 0.5f) / kPixelsPerUnit, y = kBottom + (py + 0.5f) / kPixelsPerUnit;
    if (y > GroundTop(x)) return Color::clear();
    // Integer division by 6 gives one noise value to a block of 6 by 6 pixels, so dark pits come
    // out as patches while the finer grain below varies per pixel.
    float pits = Painter::Noise(px / 6, py / 6, 77) > 0.85f ? 0.8f : 1.0f;
    return Painter::Shade(kRegolith, pits * (0.85f + 0.2f * Painter::Noise(px, py, 71)));
  });
}

std::shared_ptr<Sprite> StarsSprite() {
  return PaintMapSprite(480, 160, 8, [](int px, int py) -> Color {
    // The brighter limit is tested first; the other way round, the fainter test would also catch
    // the values above 0.997 and no bright star would appear.
    float n = Painter::Noise(px, py, 91);
    if (n > 0.997f) return {1, 1, 1, 0.9f};
    if (n > 0.993f) return {0.8f, 0.85f, 1, 0.5f};
    return Color::clear();
  });
}

std::shared_ptr<Sprite> EarthSprite() {
  return PaintMapSprite(48, 48, 8, [](int px, int py) -> Color {
    float dx = px - 23.5f, dy = py - 23.5f;
    if (dx * dx + dy * dy > 23 * 23) return Color::clear();
    bool land = Painter::Noise(px / 5, py / 5, 13) > 0.55f;
    return land ? Color{0.3f, 0.6f, 0.3f, 1} : Color{0.2f, 0.4f, 0.85f, 1};
  });
}

// The crater wall's cave: dark rock around a deep mouth.
std::shared_ptr<Sprite> CaveSprite() {
  // dy counts from the bottom row, so both ellipses show only their upper halves and the cave
  // rests flat on its floor. The mouth is tested before the rock because it lies inside the larger
  // ellipse.
  return PaintMapSprite(160, 112, 16, [](int px, int py) -> Color {
    float dx = px - 80.0f, dy = static_cast<float>(py);
    if (Ellipse(dx, dy, 80, 112) > 1) return Color::clear();
    if (Ellipse(dx, dy, 38, 70) < 1) return {0.06f, 0.05f, 0.09f, 1};
    return Painter::Shade({0.4f, 0.4f, 0.45f, 1}, 0.8f + 0.2f * Painter::Noise(px, py, 53));
  }, {0.5f, 0});
}

// The veil of moon dust that seals the cave until the charge calls its keeper.
std::shared_ptr<Sprite> FrontSprite() {
  // With radii of 40 and 72 pixels the veil is 2 pixels larger each way than the cave's mouth of
  // 38 and 70. Both sprites use the same scale and are placed on the same foot point, so the veil
  // covers the mouth completely; resizing one means resizing the other.
  return PaintMapSprite(80, 72, 16, [](int px, int py) -> Color {
    float dx = px - 40.0f, dy = static_cast<float>(py);
    if (Ellipse(dx, dy, 40, 72) > 1) return Color::clear();
    return Painter::Shade({0.62f, 0.6f, 0.66f, 1}, 0.75f + 0.3f * Painter::Noise(px / 2, py / 2, 37));
  }, {0.5f, 0});
}

std::shared_ptr<Sprite> EyeSprite(Color color) {
  return PaintMapSprite(12, 8, 16, [color](int px, int py) -> Color {
    return Ellipse(px - 5.5f, py - 3.5f, 6, 4) < 1 ? color : Color::clear();
  });
}

std::shared_ptr<Sprite> BodySprite() {
  return PaintMapSprite(64, 64, 16, [](int px, int py) -> Color {
    float dx = px - 31.5f, dy = py - 31.5f, r = std::sqrt(dx * dx + dy * dy);
    if (r > 31) return Color::clear();
    bool crater = Painter::Noise(px / 7, py / 7, 17) > 0.8f;
    // Falls from 1.0 in the middle to 0.75 at the rim, with a slight tilt on top: dx + dy is
    // negative at the lower left, which lightens that side, and positive at the upper right, which
    // darkens it.
    float shade = 0.75f + 0.25f * (1 - r / 31) + (dx + dy) * -0.003f;
    return Painter::Shade(crater ? Color{0.8f, 0.75f, 0.6f, 1} : Color{0.95f, 0.92f, 0.78f, 1}, shade);
  });
}

std::shared_ptr<Sprite> SocketSprite() {
  return PaintMapSprite(18, 14, 16, [](int px, int py) -> Color {
    return Ellipse(px - 8.5f, py - 6.5f, 9, 7) < 1 ? Color{0.3f, 0.22f, 0.28f, 1} : Color::clear();
  });
}

std::shared_ptr<Sprite> FieldSprite() {
  return PaintMapSprite(128, 128, 16, [](int px, int py) -> Color {
    float dx = px - 63.5f, dy = py - 63.5f, r = std::sqrt(dx * dx + dy * dy) / 64;
    if (r > 1) return Color::clear();
    // The alpha is faint inside and strong near the edge. It is 0.08 in the centre and about 0.36
    // at r = 0.9; just beyond that the rim term jumps to nearly 1 and is capped at 0.75, then
    // falls to 0.58 at r = 0.95 and 0.08 at the edge.
    float rim = r > 0.9f ? (1 - r) * 10 : r * r * 0.35f;
    return {0.6f, 0.8f, 1, std::min(0.75f, rim + 0.08f)};
  });
}

std::shared_ptr<Sprite> SledSprite() {
  return PaintMapSprite(28, 12, 16, [](int px, int py) -> Color {
    bool runner = py < 3 && px > 1 && px < 27;
    bool box = py >= 3 && py < 11 && px > 4 && px < 23;
    // The rune lies inside the box, so it has to be tested before it or the box colour would hide
    // it.
    bool rune = box && std::abs(px - 13.5f) < 2 && std::abs(py - 7) < 2;
    if (rune) return kMoonPink;
    if (box) return {0.45f, 0.32f, 0.55f, 1};
    return runner ? Color{0.8f, 0.8f, 0.85f, 1} : Color::clear();
  });
}

std::shared_ptr<Sprite> CandySprite() {
  return PaintMapSprite(16, 8, 16, [](int px, int py) -> Color {
    // Halving px + py makes diagonal stripes two pixels wide. The wrapper ends are tested after
    // the body, so they fill just the pixels the body leaves free, and they flare outwards: half a
    // height of 2.35 at column 3 grows to 3.25 at column 0.
    if (Ellipse(px - 7.5f, py - 3.5f, 5, 4) < 1) return ((px + py) / 2) % 2 ? kMoonPink : Color{1, 0.97f, 0.98f, 1};
    if ((px < 4 || px > 11) && std::abs(py - 3.5f) < 1 + std::abs(px - 7.5f) * 0.3f) return {0.85f, 0.85f, 0.95f, 1};
    return Color::clear();
  });
}

void RegisterCandy() {
  if (Templates::Has("Moon Boss Candy")) return;
  Templates::Register("Moon Boss Candy", [](GameObject& root) {
    auto* renderer = root.AddComponent<SpriteRenderer>();
    renderer->sprite = CandySprite();
    // Above the shield field's order of 15, so a candy stays visible while it crosses the field.
    renderer->sortingOrder = 18;
  });
}

void AddSpace() {
  AddSkyGradient({0.08f, 0.08f, 0.14f, 1}, {0.01f, 0.01f, 0.03f, 1}, 4);
  GameObject* stars = AddScenery("Stars", StarsSprite(), {0, 6, 30}, kSkyOrder + 1);
  FollowCamera(*stars, 0.9f, 0.9f);
  GameObject* earth = AddScenery("Earth", EarthSprite(), {-12, 10, 28}, kSkyOrder + 2);
  FollowCamera(*earth, 0.95f, 0.95f);
}

// The pieces of the cave that later steps need: the summoning trigger takes both sets of eyes, and
// the introduction keeps them in caveEyes.
struct Cave {
  GameObject* oldEyes = nullptr;
  GameObject* summoningEyes = nullptr;
  game::MoonFrontDissolve* front = nullptr;
};

// The cave, its watching eyes, the eyes that wake at the summon and the dust veil over it.
Cave AddCave() {
  Cave cave;
  // Sunk 0.3 below the surface at kCaveX so that the flat bottoms of the cave and its veil do not
  // float over uneven ground.
  float floor = GroundTop(kCaveX) - 0.3f;
  AddScenery("Cave", CaveSprite(), {kCaveX + 2, floor, 3}, kNearOrder + 2);
  cave.oldEyes = GameObject::Create("Cave Eyes");
  cave.summoningEyes = GameObject::Create("Summoning Eyes");
  for (float dx : {-0.6f, 0.6f}) {
    AddScenery("Eye", EyeSprite({0.75f, 0.7f, 0.55f, 0.8f}), {kCaveX + 2 + dx, floor + 2.6f, 2}, kNearOrder + 3)
        ->transform()
        ->SetParent(cave.oldEyes->transform(), true);
    GameObject* awake = AddScenery("Eye", EyeSprite(kMoonPink), {kCaveX + 2 + dx * 1.6f, floor + 2.9f, 2}, kNearOrder + 3);
    awake->transform()->SetParent(cave.summoningEyes->transform(), true);
  }
  auto* glow = cave.summoningEyes->AddComponent<Light2D>();
  glow->lightType = Light2DType::Point;
  glow->color = kMoonPink;
  glow->pointLightOuterRadius = 6;
  cave.summoningEyes->transform()->SetPosition({kCaveX + 2, floor + 2.9f, 0});

  GameObject* front = AddScenery("Moon Front", FrontSprite(), {kCaveX + 2, floor, 1}, kPropOrder + 2);
  cave.front = front->AddComponent<game::MoonFrontDissolve>();
  cave.front->spriteToDissolve = front->GetComponent<SpriteRenderer>();
  cave.front->dissolveMaterial = BossDissolveMaterial();
  cave.front->dissolveFadeTime = 2;
  // Once the veil has faded out its object is switched off, so it does not stay in the scene as an
  // invisible picture.
  cave.front->onDissolveFinished.AddPersistent(front, "SetActive", false);
  Ref<game::MoonFrontDissolve> dissolve = cave.front;
  // Links the eyes to the veil without either knowing the other: the first time the summoning eyes
  // are switched on, the veil begins to dissolve over its 2 seconds.
  cave.summoningEyes->AddComponent<OnFirstActivation>()->run = [dissolve] {
    if (dissolve) dissolve->StartDissolve();
  };
  cave.summoningEyes->SetActive(false);
  return cave;
}

void AddSummoningZone(game::MoonieBossIntroduction* intro, const Cave& cave) {
  // From the approach in front of the cave to the back of its mouth, so that a charge set
  // off anywhere on the cave's floor counts; down to the bedrock, so a charge that falls
  // into a crater blown in the mouth still counts.
  constexpr float kFrom = kCaveX - 6.5f, kTo = kCaveX + 5;
  // With kCaveX at 24 the zone runs from 17.5 to 29, so its middle is 23.25 and its width 11.5.
  // The top is 4 units above the ground at that middle, and the height is measured from there down
  // to kBottom.
  float x = (kFrom + kTo) / 2;
  float top = GroundTop(x) + 4;
  GameObject* zone = AddZone("Summoning Zone", {x, (top + kBottom) / 2}, {kTo - kFrom, top - kBottom});
  auto* trigger = zone->AddComponent<game::MoonieSummonTrigger>();
  trigger->moonieBossIntroduction = intro;
  trigger->oldEyes = cave.oldEyes;
  trigger->summoningEyes = cave.summoningEyes;
  AddWorldLabel("Set off a moon charge here", {x, top + 0.6f}, 0.45f, {0.85f, 0.75f, 0.95f, 0.85f})
      ->transform()
      ->SetParent(zone->transform(), true);
}

game::MoonBossSled* AddSled(game::MoonBoss* boss, GameObject* root, int index) {
  // The angles are 207, 270 and 333 degrees, so the sleds hang in an arc below the boss. At a
  // radius of 3.3 they sit at about (-2.9, -1.5), (0, -3.3) and (2.9, -1.5), outside the body's
  // radius of about 1.9 and with their centres inside the field's 4.
  float angle = 3.1415927f * (1.15f + 0.35f * static_cast<float>(index));
  Vec3 at{3.3f * std::cos(angle), 3.3f * std::sin(angle), 0};
  GameObject* sled = AddBossPart("Sled", root, SledSprite(), at, 9, nullptr);
  // The sled is made without a damage handler and gets its own collider and hit reaction here,
  // because its damage goes to the sled's component and not to the boss. The box is slightly
  // smaller than the picture of 1.75 by 0.75.
  sled->AddComponent<BoxCollider2D>()->SetSize({1.6f, 0.7f});
  auto* component = sled->AddComponent<game::MoonBossSled>();
  Ref<game::MoonBossSled> ref = component;
  auto* reaction = sled->AddComponent<game::HitParticle>();
  reaction->reactOnExplosion = true;
  reaction->onHit += [ref](int damage) {
    if (ref) ref->TakeDamage(damage);
  };
  boss->sleds.push_back(component);
  return component;
}

// Two eyes in their sockets: the sockets are where the boss bleeds, field or no field.
void AddEyes(game::MoonBoss* boss, GameObject* body) {
  Ref<game::MoonBoss> b = boss;
  for (float x : {-0.9f, 0.9f}) {
    GameObject* socket = AddBossPart("Eye Socket", body, SocketSprite(), {x, 0.5f, -0.01f}, 11, [b](int damage) {
      if (b) b->TakeBleedingDamage(damage);
    });
    GameObject* eye = AddBossPart("Moon Eye", socket, EyeSprite(kMoonPink), {0, 0, -0.01f}, 12, nullptr);
    // An eye and its socket are added in the same pass, so the same index in eyes and eyeParents
    // belongs to one pair. Keep the two pushes together.
    boss->eyes.push_back(eye);
    boss->eyeParents.push_back(socket);
    boss->spritesToDissolve.push_back(eye->GetComponent<SpriteRenderer>());
  }
}

void AddField(game::MoonBoss* boss, GameObject* root) {
  GameObject* field = AddBossPart("Shield Field", root, FieldSprite(), {0, 0, -0.1f}, 15, nullptr);
  auto* picture = field->GetComponent<SpriteRenderer>();
  picture->SetSharedMaterial(FieldDissolveMaterial());
  boss->field = field;
  boss->fieldSpriteRenderer = picture;
  // The light is a child of the root and not of the field, so the boss can switch or fade the two
  // separately.
  GameObject* light = GameObject::Create("Field Light", root->transform());
  auto* glow = light->AddComponent<Light2D>();
  glow->lightType = Light2DType::Point;
  glow->color = {0.6f, 0.8f, 1, 1};
  glow->pointLightOuterRadius = 7;
  boss->fieldLight = light;
}

struct MoonParts {
  GameObject* root = nullptr;
  game::MoonBoss* boss = nullptr;
  game::HalloweenBossMotion* motion = nullptr;
};

// The boss component sits on the root itself, with body, field and sleds as children. Besides the
// inactive root, the boss and its motion are disabled too, so switching the root on for the
// arrival does not yet set them going; the introduction receives both to enable later.
MoonParts AddMoonBoss(game::MoonieBossIntroduction* intro) {
  MoonParts parts;
  parts.root = GameObject::Create("Moon Boss");
  parts.root->transform()->SetPosition(kArrivalPoint);
  parts.root->SetActive(false);
  auto* boss = parts.root->AddComponent<game::MoonBoss>();
  Ref<game::MoonBoss> b = boss;
  GameObject* body = AddBossPart("Moon Body", parts.root, BodySprite(), {0, 0, 0}, 10, [b](int damage) {
    if (b) b->TakeDamage(damage);
  });
  boss->mainSpriteRenderer = body->GetComponent<SpriteRenderer>();
  boss->spritesToDissolve.push_back(boss->mainSpriteRenderer);
  AddEyes(boss, body);
  AddField(boss, parts.root);
  for (int i = 0; i < kSledCount; ++i) AddSled(boss, parts.root, i);
  RegisterCandy();
  boss->candyPrefab = Templates::Get("Moon Boss Candy");
  boss->explosionPrefab = BurstTemplate("Candy Blast", kMoonPink, 40);
  boss->attack1TargetMask = kBossTargetMask;
  boss->destructionMask = kBossTargetMask;
  // The same layer that BuildMoon gives the terrain. If one of them changes alone, the boss's
  // ground checks no longer find the surface.
  boss->groundMask = 1 << kMoonGroundLayer;
  boss->breakdownTime = 4;
  boss->dissolveMaterial = BossDissolveMaterial();
  boss->dissolveProperty = kBossDissolveProperty;
  boss->introduction = intro;
  boss->SetEnabled(false);
  parts.motion = parts.root->AddComponent<game::HalloweenBossMotion>();
  parts.motion->SetEnabled(false);
  boss->motion = parts.motion;
  parts.boss = boss;
  return parts;
}

// Unlike the fight music, this hum is set to play from the start and to loop; the introduction
// gets the source so that it can deal with it when the fight comes.
AudioSource* AddAmbience() {
  GameObject* go = GameObject::Create("Moon Ambience");
  auto* source = go->AddComponent<AudioSource>();
  source->clip = MelodyClip("Moon hum", {55, 58, 55, 52}, 2.0f, 0.35f);
  source->loop = true;
  source->playOnAwake = true;
  source->SetVolume(0.25f);
  return source;
}

// The cave comes before the boss and the zone because its eyes are handed on to both the
// introduction and the trigger. The fight object stays inactive until the last line, so the
// introduction finds its fields filled when it wakes.
void BuildMoon() {
  AddSpace();
  AddBedrock(kBottom, 2000, {0.3f, 0.3f, 0.34f, 1});
  AddTerrain("Moon Surface", GroundSprite(), {kLeft, kBottom})->SetLayer(kMoonGroundLayer);
  Cave cave = AddCave();

  GameObject* fight = GameObject::Create("Moon Fight");
  fight->SetActive(false);
  auto* intro = fight->AddComponent<game::MoonieBossIntroduction>();
  MoonParts parts = AddMoonBoss(intro);
  FightMusicHost music = AddFightMusic({"Moon", 98, {0, 2, 4, 7, 9, 11, 12}, 100, 0.7f, 0.5f});
  parts.boss->healthbar = AddBossHealthbar("Moonie", "The candy keeper of the far side");
  parts.boss->musicManager = music.music;
  parts.boss->postProcessingVolume = AddBossScreenEffects();

  GameObject* arrival = GameObject::Create("Moon Arrival Point");
  arrival->transform()->SetPosition(kArrivalPoint);
  intro->bossObjects = {parts.root};
  intro->caveEyes = {cave.oldEyes, cave.summoningEyes};
  intro->bossBehaviour = parts.boss;
  intro->motion = parts.motion;
  intro->music = music.music;
  intro->musicSource = music.source;
  intro->ambientSource = AddAmbience();
  intro->outroCanvas = AddOutroCanvas("Moonie is beaten!", "Moon Candy is yours: find it in the spawn menu.");
  intro->cameraComponent = Camera::main();
  intro->bossIntroductionOrtho = 11;
  intro->bossIntroductionPoint = arrival->transform();
  AddSummoningZone(intro, cave);

  // The boss rising out of the cave is the scene event that starts the fight.
  auto* entrance = parts.root->AddComponent<BossArrival>();
  // Added to the arrival point (20, 8), this gives (24, 3), at the height of the cave and level
  // with kCaveX.
  entrance->rise = {4, -5, 0};
  Ref<game::MoonieBossIntroduction> starter = intro;
  entrance->arrived = [starter] {
    if (starter) starter->StartFight();
  };
  fight->SetActive(true);
}

// Puts the charge just above the ground at x = 4, inside the opening view around x = 8 and well
// short of the zone's left edge at 17.5, so it has to be carried to the cave.
void PlaceMoonItems() { PlaceItem(kMoonSummoningChargeId, {4, GroundTop(4) + 0.6f, 0}); }
}  // namespace

BuiltInMap MoonMap() {
  BuiltInMap map;
  map.scene = kMoonScene;
  map.thumbnail = BodySprite;
  map.sky = {0.02f, 0.02f, 0.05f, 1};
  map.cameraStart = {8, 3, -10};
  map.cameraSize = 7;
  map.movementMin = {-36, -4};
  map.movementMax = {36, 24};
  // A weak downward pull set for this map; the veil, sleds and thrown items are laid out with no
  // other gravity value here.
  map.gravity = {0, -3.5f};
  map.buildWorld = BuildMoon;
  map.placeItems = PlaceMoonItems;
  return map;
}

}  // namespace content
