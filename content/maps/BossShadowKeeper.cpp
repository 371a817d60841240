/*
 * Assembles the Shadow Keeper map: painted sprites, a rock arena, a hidden forest above it, the
 * boss with its health bar and music, and the cut-scene that follows the fight. ShadowKeeperMap
 * hands two callbacks to the map builder, one for the world and one for the loose items.
 * BuildShadowKeeper creates the pieces and gives them to a ShadowKeeperIntroduction, which is kept
 * inactive until its fields are filled. ShadowKeeperMapStart then looks up the inventory interface
 * and starts the sequence. The boss, forest and cut-scene canvas are all left inactive by this
 * code and passed to the introduction.
 */
#include <cmath>
#include <string>
#include <vector>

#include "content/catalogue/Catalogue.h"
#include "content/catalogue/DevicePieces.h"
#include "content/catalogue/Explosives.h"
#include "content/maps/BossFurniture.h"
#include "content/maps/BossPieces.h"
#include "content/maps/MapPieces.h"
#include "content/maps/MapScenes.h"
#include "content/ui/Widgets.h"
#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bosses/BossDamageTrigger.h"
#include "game/bosses/FightMusicManager.h"
#include "game/bosses/FollowingEye.h"
#include "game/bosses/ShadowKeeperArmController.h"
#include "game/bosses/ShadowKeeperBoss.h"
#include "game/bosses/ShadowKeeperIntroduction.h"

using namespace engine;

namespace content {

namespace {
// The arena: a cavern under the forest, walls at both ends, the lair behind its doors in
// the middle. The rock is the solid layer the boss's drifts keep clear of.
constexpr float kHalfWidth = 22;
// The rock roof fills the space between these two heights, so it is 5 units thick; the forest
// floor lies directly on kSurface.
constexpr float kCeiling = 16, kSurface = 21;
constexpr float kForestTop = 48;
// A layer index, not a mask: SetLayer takes it as it is, while the boss needs it shifted into a
// bit.
constexpr int kRockLayer = 8;
constexpr Vec3 kLair{0, 1.5f, 0};
// Used twice with opposite signs, for the height of the introduction's camera above kLair and for
// the boss's move amount, so a change here affects both.
constexpr float kBossRise = 5;
// DoorSprite is painted to match: 54 by 144 pixels at 16 per unit is about 3.4 by 9. Change the
// sizes together.
constexpr float kDoorWidth = 3.4f, kDoorHeight = 9;
constexpr const char* kArm = "Shadow Keeper Arm";
// This name and the next serve as trigger, state and clip names alike.
constexpr const char* kOutroTrigger = "Outro";
constexpr const char* kNewAreaTrigger = "NewMapUnlocked";
// Each cut-scene card stays this long; the introduction waits a card's length.
constexpr float kCardSeconds = 4;
const Color kRock{0.16f, 0.15f, 0.19f, 1};
const Color kShadow{0.05f, 0.03f, 0.08f, 1};
const Color kEyeGlow{0.75f, 0.25f, 1, 1};

// Squared distance from the centre, scaled by the radii: below 1 is inside, 1 is on the edge and
// above 1 is outside. With rx 28, a point at dx 14, dy 0 gives 0.25, which is halfway out. Both
// radii must be nonzero.
float Ellipse(float dx, float dy, float rx, float ry) { return dx * dx / (rx * rx) + dy * dy / (ry * ry); }

// Painted at 8 pixels per unit and sized from the arena constants, which gives 384 by 160 pixels.
// The inner sine shifts the phase of the rock bands by up to 3 either way along the wall, so they
// run in waves instead of straight lines.
std::shared_ptr<Sprite> CavernSprite() {
  constexpr int kWidth = static_cast<int>((2 * kHalfWidth + 4) * 8), kHeight = static_cast<int>((kCeiling + 4) * 8);
  return PaintMapSprite(kWidth, kHeight, 8, [](int px, int py) -> Color {
    float strata = 0.9f + 0.08f * std::sin(py * 0.35f + std::sin(px * 0.05f) * 3);
    return Painter::Shade({0.11f, 0.1f, 0.14f, 1}, strata * (0.9f + 0.15f * Painter::Noise(px, py, 23)));
  });
}

std::shared_ptr<Sprite> DoorSprite() {
  return PaintMapSprite(54, 144, 16, [](int px, int py) -> Color {
    // Gives a column of glowing dashes 5 pixels wide (25 to 29), lit on rows 5 to 11 of each 24.
    bool rune = std::abs(px - 27) < 3 && py % 24 < 12 && py % 24 > 4;
    if (rune) return {0.5f, 0.2f, 0.7f, 1};
    bool seam = px < 2 || px > 51 || py % 36 < 2;
    return Painter::Shade({0.3f, 0.28f, 0.34f, 1}, (seam ? 0.6f : 0.9f) + 0.1f * Painter::Noise(px, py, 5));
  });
}

std::shared_ptr<Sprite> BodySprite() {
  return PaintMapSprite(64, 72, 16, [](int px, int py) -> Color {
    float dx = px - 31.5f, dy = py - 40.0f;
    float wisp = std::sin(px * 0.5f) * 4;
    // Row 0 is the bottom. Below row 20 a ragged skirt joins the ellipse: its half-width is about
    // 23 at row 19 and narrows to 12 at row 0, and the wisp moves that edge by up to 4 pixels from
    // column to column.
    if (Ellipse(dx, dy, 28, 30) > 1 && !(py < 20 && std::abs(dx) < 24 - (20 - py) * 0.6f + wisp)) return Color::clear();
    // Integer halving samples the noise once per 2 by 2 block, which makes the grain coarser.
    return Painter::Shade(kShadow, 0.9f + 0.3f * Painter::Noise(px / 2, py / 2, 31));
  });
}

std::shared_ptr<Sprite> EyeSprite() {
  return PaintMapSprite(14, 10, 16, [](int px, int py) -> Color {
    float e = Ellipse(px - 6.5f, py - 4.5f, 7, 5);
    return e < 0.35f ? Color{1, 0.9f, 1, 1} : e < 1 ? kEyeGlow : Color::clear();
  });
}

std::shared_ptr<Sprite> ClawSprite() {
  return PaintMapSprite(20, 20, 16, [](int px, int py) -> Color {
    float dx = px - 9.5f, dy = py - 9.5f;
    bool palm = Ellipse(dx, dy, 5, 5) < 1;
    bool talon = false;
    // Three talons on rows 13 to 18, centred at f * (4 + 0.1 * dy), so the outer two lean
    // outwards. At row 18, where dy is 8.5, the right one is centred at dx 4.85.
    for (int f = -1; f <= 1; ++f) talon = talon || (std::abs(dx - f * 4 - dy * 0.1f * f) < 1.2f && py > 12 && py < 19);
    return palm || talon ? Color{0.12f, 0.06f, 0.16f, 1} : Color::clear();
  });
}

// Eyeball and pupil share one canvas size and centre, so placing both at the same point lines them
// up. The pupil's limit of 0.2 is a squared distance: its radius is about 2.7 pixels against the
// eyeball's 6.
std::shared_ptr<Sprite> WallEyeSprite(bool pupil) {
  return PaintMapSprite(12, 12, 16, [pupil](int px, int py) -> Color {
    float e = Ellipse(px - 5.5f, py - 5.5f, 6, 6);
    if (pupil) return e < 0.2f ? Color{0.05f, 0, 0.05f, 1} : Color::clear();
    return e < 1 ? Color{0.85f, 0.8f, 0.6f, 1} : Color::clear();
  });
}

std::shared_ptr<Sprite> TreeSprite() {
  return PaintMapSprite(48, 96, 16, [](int px, int py) -> Color {
    if (std::abs(px - 23.5f) < 3 && py < 40) return {0.3f, 0.2f, 0.12f, 1};
    // The crown's half-width shrinks from 22 at row 40 to 0 at row 95, and two clear rows in each
    // 16 split it into tiers. The sprite is anchored at its foot, so a tree's y is the ground it
    // stands on.
    float dy = py - 40.0f, half = 22 - dy * 0.4f;
    if (dy >= 0 && std::abs(px - 23.5f) < half && static_cast<int>(dy) % 16 < 14)
      return Painter::Shade({0.16f, 0.42f, 0.2f, 1}, 0.85f + 0.2f * Painter::Noise(px, py, 17));
    return Color::clear();
  }, {0.5f, 0});
}

// Setting the layer is what makes a solid count as an obstacle for the boss; a wall added with
// plain AddSolid would not be in its obstacle mask.
void AddRock(const std::string& name, Vec2 centre, Vec2 size) { AddSolid(name, centre, size, kRock)->SetLayer(kRockLayer); }

void AddCavern() {
  AddSkyGradient({0.03f, 0.02f, 0.05f, 1}, {0.01f, 0.01f, 0.02f, 1}, 6);
  AddScenery("Cavern Wall", CavernSprite(), {0, kCeiling / 2, 20}, kFarOrder);
  AddBedrock(-3, 2000, kRock);
  // Centre and size put the top of the floor at y 0 and the inner faces of the walls at x -22 and
  // 22. Items, doors and the damage zone are placed against those values.
  AddRock("Arena Floor", {0, -1.5f}, {2 * kHalfWidth + 4, 3});
  AddRock("West Wall", {-kHalfWidth - 1, kSurface / 2}, {2, kSurface + 3});
  AddRock("East Wall", {kHalfWidth + 1, kSurface / 2}, {2, kSurface + 3});
  // The two slabs run from x -23 to -3 and from 3 to 23, which leaves a gap 6 units wide above the
  // lair.
  AddRock("Cavern Roof", {-kHalfWidth / 2 - 2, (kCeiling + kSurface) / 2}, {kHalfWidth - 2, kSurface - kCeiling});
  AddRock("Cavern Roof", {kHalfWidth / 2 + 2, (kCeiling + kSurface) / 2}, {kHalfWidth - 2, kSurface - kCeiling});
}

// The way up to the forest opens with the victory: the roof's middle and the forest above.
GameObject* AddForest() {
  GameObject* forest = GameObject::Create("Forest");
  // Everything goes under one root, so a single SetActive on the forest shows or hides it all.
  auto keep = [forest](GameObject* go) { go->transform()->SetParent(forest->transform(), true); };
  keep(AddSolid("Forest Floor", {0, kSurface + 0.5f}, {2 * kHalfWidth + 4, 1}, {0.2f, 0.32f, 0.16f, 1}));
  for (float x : {-18.0f, -11.0f, -4.0f, 7.0f, 13.0f, 19.0f})
    keep(AddScenery("Tree", TreeSprite(), {x, kSurface + 1, 2}, kNearOrder));
  keep(AddWorldLabel("The forest above the lair", {0, kSurface + 8}, 0.7f, {0.8f, 0.95f, 0.8f, 0.9f})->gameObject());
  forest->SetActive(false);
  return forest;
}

std::vector<Ref<Transform>> AddDoors() {
  std::vector<Ref<Transform>> doors;
  GameObject* frame = GameObject::Create("Lair Doors");
  for (float side : {-1.0f, 1.0f}) {
    // The centres at x -1.7 and 1.7 make the two doors meet at x 0, and half the height as y
    // stands them on the floor. The left door comes first in the returned list.
    GameObject* door = AddScenery(side < 0 ? "Left Door" : "Right Door", DoorSprite(),
                                  {side * kDoorWidth / 2, kDoorHeight / 2, 1}, kNearOrder + 6);
    door->transform()->SetParent(frame->transform(), true);
    doors.push_back(door->transform());
  }
  return doors;
}

// Two eyes in the cavern wall that follow the view.
void AddWallEyes() {
  for (float x : {-12.0f, 12.0f}) {
    GameObject* eye = AddScenery("Wall Eye", WallEyeSprite(false), {x, 10, 5}, kNearOrder + 1);
    GameObject* pupil = AddScenery("Pupil", WallEyeSprite(true), {x, 10, 4.9f}, kNearOrder + 2);
    pupil->transform()->SetParent(eye->transform(), true);
    auto* follow = eye->AddComponent<game::FollowingEye>();
    follow->pupil = pupil->transform();
    // Needs a main camera already in the scene; BuildMapScene adds the sandbox camera before it
    // calls buildWorld. AddKeeper and BuildShadowKeeper depend on the same order.
    follow->target = Camera::main()->transform();
    follow->radiusX = follow->radiusY = 0.18f;
  }
}

void RegisterArm() {
  // The map can be built more than once while the template stays registered, so a second
  // registration is skipped.
  if (Templates::Has(kArm)) return;
  Templates::Register(kArm, [](GameObject& root) {
    auto* claw = root.AddComponent<SpriteRenderer>();
    claw->sprite = ClawSprite();
    // One above the eyes at 21 and two above the body at 20, so an arm is drawn over the keeper,
    // while its motes at 12 stay behind.
    claw->sortingOrder = 22;
    AddMotes(root, "Arm Trail", {0.4f, 0.1f, 0.6f, 0.5f}, 12, 0.2f, true);
    root.AddComponent<game::ShadowKeeperArmController>();
  });
}

// The cut-scene: a card on "Outro" with the victory, then one on "NewMapUnlocked" for
// the new area. Each state's clip runs a card's length.
std::shared_ptr<AnimatorController> CutsceneController() {
  auto card = [](const char* name, const char* shown) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    // Every clip keys both cards, so entering a state also hides the card of the state before. The
    // shown card's steps are set last because they have to replace the zeros set here.
    clip->SetSteps(AnimatedProperty::Active("Outro Card"), {{0, 0}, {kCardSeconds, 0}});
    clip->SetSteps(AnimatedProperty::Active("New Area Card"), {{0, 0}, {kCardSeconds, 0}});
    if (shown) clip->SetSteps(AnimatedProperty::Active(shown), {{0, 1}, {kCardSeconds, 1}});
    return clip;
  };
  auto c = std::make_shared<AnimatorController>();
  c->AddParameter(kOutroTrigger, AnimatorParameterType::Trigger);
  c->AddParameter(kNewAreaTrigger, AnimatorParameterType::Trigger);
  int idle = c->AddState("Waiting", card("Waiting", nullptr));
  int outro = c->AddState(kOutroTrigger, card(kOutroTrigger, "Outro Card"));
  int opened = c->AddState(kNewAreaTrigger, card(kNewAreaTrigger, "New Area Card"));
  // The states form a one-way chain: the new area card can be reached only from the outro, and no
  // transition leads back to Waiting. Fired in Waiting, kNewAreaTrigger alone shows nothing.
  c->AddTransition(idle, outro).When(AnimatorConditionMode::If, kOutroTrigger);
  c->AddTransition(outro, opened).When(AnimatorConditionMode::If, kNewAreaTrigger);
  return c;
}

// `name` is also the path by which the clips switch the card on, so it must match the names in
// CutsceneController, and the card must stay a direct child of the canvas that carries the
// animator.
GameObject* Card(Transform* canvas, const char* name, const std::string& title, const std::string& line) {
  RectTransform* card = widgets::Placed(name, canvas, {0.5f, 0.5f}, {1280, 180}, {0, 140});
  widgets::Paint(card, {0.03f, 0.02f, 0.05f, 0.9f})->raycastTarget = false;
  widgets::Caption(widgets::Placed("Title", card->transform(), {0.5f, 1}, {1100, 60}, {0, -24})->gameObject(), title, 40);
  widgets::Caption(widgets::Placed("Line", card->transform(), {0.5f, 1}, {1100, 50}, {0, -100})->gameObject(), line, 20);
  card->gameObject()->SetActive(false);
  return card->gameObject();
}

// Returns the animator and passes its canvas back through `canvasOut`, since the introduction
// needs both.
Animator* AddCutscene(GameObject*& canvasOut) {
  Canvas* canvas = widgets::ScaledCanvas("Cutscene Canvas", 45);
  Card(canvas->transform(), "Outro Card", "The shadow keeper is gone", "Its lair lies open to the sky.");
  Card(canvas->transform(), "New Area Card", "A new area is open", "The forest above the lair: drag the view up to it.");
  auto* animator = canvas->gameObject()->AddComponent<Animator>();
  animator->controller = CutsceneController();
  canvas->gameObject()->SetActive(false);
  canvasOut = canvas->gameObject();
  return animator;
}

Light2D* AddLairLight() {
  GameObject* go = GameObject::Create("Lair Light");
  auto* light = go->AddComponent<Light2D>();
  light->lightType = Light2DType::Freeform;
  light->color = {0.6f, 0.5f, 0.8f, 1};
  light->intensity = 0.8f;
  // The outline follows the arena from the floor to the ceiling, 44 by 16 units, so the forest
  // lies outside it at first.
  std::vector<Vec3> path{{-kHalfWidth, 0, 0}, {kHalfWidth, 0, 0}, {kHalfWidth, kCeiling, 0}, {-kHalfWidth, kCeiling, 0}};
  light->SetShapePath(path);
  return light;
}

game::ShadowKeeperBoss* AddKeeper() {
  GameObject* root = GameObject::Create("Shadow Keeper");
  root->transform()->SetPosition(kLair);
  // Inactive before the boss component is added, so the component doesn't start with half its
  // fields set. The object is returned still inactive.
  root->SetActive(false);
  auto* boss = root->AddComponent<game::ShadowKeeperBoss>();
  // A dim halo keeps the dark body readable against the cavern.
  AddBossPart("Keeper Halo", root, GlowSprite({0.55f, 0.2f, 0.85f, 0.55f}, 6), {0, 0.5f, 0.05f}, 19, nullptr);
  GameObject* body = AddBossPart("Keeper Body", root, BodySprite(), {0, 0, 0}, 20, nullptr);
  // Body and eyes go into the dissolve list; the halo does not.
  boss->dissolveObjects.push_back(body->GetComponent<SpriteRenderer>());
  for (float x : {-0.7f, 0.7f}) {
    GameObject* eye = AddBossPart(x < 0 ? "Left Eye" : "Right Eye", root, EyeSprite(), {x, 0.9f, -0.01f}, 21, nullptr);
    boss->dissolveObjects.push_back(eye->GetComponent<SpriteRenderer>());
    (x < 0 ? boss->leftEye : boss->rightEye) = eye->transform();
  }
  boss->eyeTarget = Camera::main()->transform();
  boss->particleSystem = AddMotes(*root, "Keeper Shadows", {0.3f, 0.1f, 0.45f, 0.6f}, 30, 1.8f, true);
  // Must come before the Get below, which looks the arm up by the same key.
  RegisterArm();
  boss->armPrefab = Templates::Get(kArm);
  boss->physicalObjectLayer = kBossTargetMask;
  // A mask is wanted here, so layer 8 becomes bit 8, which is 256.
  boss->obstacleLayer = 1 << kRockLayer;
  boss->searchRadius = 7;
  boss->moveRadius = 4;
  // Three bombs in its lair: the first two take it past half health.
  boss->health = 600;
  boss->timeToDissolve = 3;
  boss->dissolveMaterial = BossDissolveMaterial();
  boss->dissolveParameter = kBossDissolveProperty;
  boss->bossLabel = "Shadow Keeper";
  boss->bossDescription = "Only blasts in its lair can hurt it";
  BossBar bar = AddBossBar();
  boss->healthBarSlider = bar.slider;
  boss->bossLabelText = bar.name;
  boss->bossDescriptionLabel = bar.line;
  boss->postProcessingVolume = AddBossScreenEffects();
  FightMusicHost music = AddFightMusic({"Shadow Keeper", 73, {0, 1, 3, 5, 6, 8, 10}, 90, 0.55f, 0.9f});
  // The keeper switches its music on itself; the source is ready from the start.
  music.source->SetEnabled(true);
  boss->musicManager = music.music;
  return boss;
}

void AddDamageZone(game::ShadowKeeperBoss* boss) {
  // Covers x -8 to 8 and y 0 to 14, which is the middle of the arena and not its ends.
  GameObject* zone = AddZone("Lair Damage Zone", {0, kCeiling / 2 - 1}, {16, kCeiling - 2});
  zone->AddComponent<game::BossDamageTrigger>()->shadowKeeperBoss = boss;
}

// Starts the map's sequence once the sandbox's interface stands, handing the introduction
// the spawn menu's panel and buttons that the outro folds away.
class ShadowKeeperMapStart : public Behaviour {
 public:
  Ref<game::ShadowKeeperIntroduction> intro;
  // The lookups have to wait for Start because BuildMapScene adds the player interface after
  // buildWorld, so the inventory canvas doesn't exist while the map is being built. A missing
  // panel or button leaves its field empty and the introduction still starts.
  void Start() override {
    game::ShadowKeeperIntroduction* sequence = intro.get();
    if (!sequence) return;
    GameObject* panel = FindInCanvas("Inventory Canvas", "Inventory");
    sequence->leftInventoryPanel = panel;
    sequence->leftInventoryPanelOpenButton = FindInCanvas("Inventory Canvas", "Open Items");
    if (panel)
      if (Transform* close = Find(panel->transform(), "Close")) sequence->leftInventoryPanelCloseButton = close->gameObject();
    sequence->StartIntro();
  }

 private:
  // Searches depth first and returns the first match, testing a child before its descendants but
  // never `root` itself. Starting from the panel, as Start does for "Close", keeps out buttons of
  // the same name elsewhere in the canvas.
  static Transform* Find(Transform* root, const std::string& name) {
    for (int i = 0; i < root->childCount(); ++i) {
      Transform* child = root->GetChild(i);
      if (child->gameObject()->name == name) return child;
      if (Transform* deeper = Find(child, name)) return deeper;
    }
    return nullptr;
  }
  static GameObject* FindInCanvas(const std::string& canvas, const std::string& name) {
    // Passing true includes inactive canvases. If a canvas has the right name but not the object,
    // the search goes on to the next one.
    for (auto* c : FindObjectsOfType<Canvas>(true))
      if (c->gameObject()->name == canvas)
        if (Transform* found = Find(c->transform(), name)) return found->gameObject();
    return nullptr;
  }
};

void BuildShadowKeeper() {
  AddCavern();
  AddWallEyes();
  GameObject* forest = AddForest();
  std::vector<Ref<Transform>> doors = AddDoors();
  game::ShadowKeeperBoss* boss = AddKeeper();
  AddDamageZone(boss);

  GameObject* sequence = GameObject::Create("Shadow Keeper Sequence");
  // Kept inactive until the last line of this function, so that neither component starts before
  // the introduction has its references.
  sequence->SetActive(false);
  auto* intro = sequence->AddComponent<game::ShadowKeeperIntroduction>();
  intro->shadowKeeper = boss;
  intro->cameraComponent = Camera::main();
  intro->doors = doors;
  intro->openAmount = kDoorWidth;
  intro->openSpeed = 1.5f;
  // Comes to (0, 6.5), which is kBossRise above the lair.
  intro->introCameraPosition = {kLair.x, kLair.y + kBossRise};
  intro->introCameraZoom = 7;
  intro->outroCameraPosition = {0, kSurface + 6};
  intro->outroCameraZoom = 9;
  intro->introDuration = 3;
  intro->bossMoveAmountY = -kBossRise;
  intro->forest = forest;
  GameObject* cutscene = nullptr;
  intro->cutsceneAnimator = AddCutscene(cutscene);
  intro->cutsceneCanvas = cutscene;
  // The map starts with its camera limit at kCeiling, 16; this is the higher limit, 48, that takes
  // in the forest.
  intro->newMaxCameraY = kForestTop;
  intro->freeformLight = AddLairLight();
  intro->newFreeformLightY = kForestTop;
  intro->lightAnimationDuration = 4;
  // Boss and introduction point at each other, so this link has to wait until both exist.
  boss->shadowKeeperIntroduction = intro;
  sequence->AddComponent<ShadowKeeperMapStart>()->intro = intro;
  sequence->SetActive(true);
}

void PlaceShadowKeeperItems() {
  // The bombs lie outside the damage zone, which ends at x -8 and 8, so they have to be carried
  // towards the middle to count. BuildMapScene skips this function while an autosave is loading.
  for (float x : {-14.0f, -12.5f, 12.5f, 14.0f}) PlaceItem(kBombId, {x, 0.5f, 0});
  PlaceItem(kWoodenCrateId, {-7, 0.6f, 0});
  PlaceItem(kMetalBarrelId, {8, 0.7f, 0});
}
}  // namespace

// RegisterBuiltInMap uses `scene` as the key, so registering this map again replaces the earlier
// entry. The sprite and build functions are passed uncalled, and the world is built when the scene
// is loaded.
BuiltInMap ShadowKeeperMap() {
  BuiltInMap map;
  map.scene = kShadowKeeperScene;
  map.thumbnail = BodySprite;
  map.sky = {0.02f, 0.01f, 0.04f, 1};
  map.cameraStart = {0, 6, -10};
  map.cameraSize = 8;
  map.movementMin = {-kHalfWidth, 0};
  map.movementMax = {kHalfWidth, kCeiling};
  map.buildWorld = BuildShadowKeeper;
  map.placeItems = PlaceShadowKeeperItems;
  return map;
}

}  // namespace content
