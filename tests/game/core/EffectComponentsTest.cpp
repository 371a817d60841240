/*
 * Checks small visual components one at a time: sorting, dust, light, colour, sprite size and
 * particle effects. A typical test builds the objects by hand, fills the component's fields,
 * triggers it by a direct call or by stepping frames, and reads the result from the renderer,
 * light or scene. Where the fields are filled after AddComponent, several tests call Awake or
 * OnEnable themselves so that the component works with the filled fields. Spawned effects are
 * registered as empty templates and counted by their clone name.
 */
#include <gtest/gtest.h>

#include "../support/SandboxFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Random.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/DynamicLayerGroup.h"
#include "game/core/GroundCollisionParticle.h"
#include "game/core/LightScaler.h"
#include "game/core/ParticleImpact.h"
#include "game/core/ParticleParentDestroy.h"
#include "game/core/ParticleZone.h"
#include "game/core/RandomColor.h"
#include "game/core/RandomFlicker.h"
#include "game/core/RandomShaderColor.h"
#include "game/core/RandomSprite.h"
#include "game/core/SnowGlobeVariants.h"
#include "game/core/SpriteSizeSync.h"
#include "game/core/StringLightsColor.h"
#include "game/core/WaterBulletParticle.h"
#include "game/core/WireRandomColor.h"
#include "game/items/devices/WaterBehaviour.h"

using namespace engine;
using game::testing::SandboxFixture;

namespace game {
namespace {

class EffectComponentsTest : public SandboxFixture {
 protected:
  static SpriteRenderer* Sprite(const std::string& name, int order, Transform* parent = nullptr) {
    auto* r = GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
    r->sortingOrder = order;
    return r;
  }
  // Inactive objects are counted as well. Objects already marked for destruction are left out,
  // because they can stay in the scene until the frame ends.
  static int Count(const std::string& name) {
    int n = 0;
    for (auto* t : FindObjectsOfType<Transform>(true))
      if (t->gameObject()->name == name && !t->gameObject()->IsDestroyRequested()) ++n;
    return n;
  }
};

TEST_F(EffectComponentsTest, LayerGroupKeepsItsRelativeOrder) {
  auto* group = GameObject::Create("Group")->AddComponent<DynamicLayerGroup>();
  SpriteRenderer* main = Sprite("Main", 3);
  SpriteRenderer* above = Sprite("Above", 4);
  SpriteRenderer* below = Sprite("Below", 1);
  group->mainSpriteRenderer = main;
  // The main sprite comes first in its own list, so the offsets must be taken from its old order
  // of 3. Above is 4 - 3 = 1 over it and lands on 11, Below is 1 - 3 = -2 and lands on 8. The null
  // entry must be skipped.
  group->spriteRenderers = {main, above, below, nullptr};
  group->SetLayer(10);
  EXPECT_EQ(main->sortingOrder, 10);
  EXPECT_EQ(above->sortingOrder, 11);
  EXPECT_EQ(below->sortingOrder, 8);

  group->mainSpriteRenderer = nullptr;
  group->SetLayer(0);
  EXPECT_EQ(above->sortingOrder, 11) << "nothing without a main sprite";
}

TEST_F(EffectComponentsTest, HardLandingsRaiseDust) {
  Templates::Register("Dust", [](GameObject&) {});
  auto* landing = GameObject::Create("Landing")->AddComponent<GroundCollisionParticle>();
  landing->collisionParticle = Templates::Get("Dust");
  struct Case {
    float speed;
    int spawned;
  } cases[] = {{2.2f, 0}, {2.3f, 1}};
  // Both cases hit the same component, so the count runs on: still 0 after 2.2, then 1 after 2.3.
  // The speed limit lies between these two values.
  for (const Case& c : cases) {
    Collision2D hit;
    hit.relativeVelocity = {0, c.speed};
    ContactPoint2D point;
    point.point = {1, 2};
    hit.contacts.push_back(point);
    landing->OnCollisionEnter2D(hit);
    EXPECT_EQ(Count("Dust(Clone)"), c.spawned) << c.speed;
  }
  GameObject* dust = GameObject::Find("Dust(Clone)");
  // The dust appears at the contact point of the hit, not at the landing object's own position.
  EXPECT_EQ(dust->transform()->position(), (Vec3{1, 2, 0}));
}

TEST_F(EffectComponentsTest, LightFollowsTheParentsScale) {
  auto* parent = GameObject::Create("Lamp");
  auto* glow = GameObject::Create("Glow", parent->transform());
  auto* light = glow->AddComponent<Light2D>();
  light->pointLightInnerRadius = 0.5f;
  light->pointLightOuterRadius = 2;
  auto* scaler = glow->AddComponent<LightScaler>();
  scaler->parentTransform = parent->transform();
  scaler->_light = light;
  scaler->startInner = 0.5f;
  scaler->startOuter = 2;
  StepFrames(1);
  EXPECT_FLOAT_EQ(light->pointLightOuterRadius, 2) << "unit scale leaves the radii";
  // Different x and y factors tell the axes apart: the inner radius follows x, 0.5 * 2 = 1, and
  // the outer one follows y, 2 * 3 = 6.
  parent->transform()->SetLocalScale({2, 3, 1});
  StepFrames(1);
  EXPECT_FLOAT_EQ(light->pointLightInnerRadius, 1);
  EXPECT_FLOAT_EQ(light->pointLightOuterRadius, 6);
}

TEST_F(EffectComponentsTest, LightScalerRemembersTheBuiltRadii) {
  Templates::Register("Scaled Glow", [](GameObject& root) {
    auto* light = root.AddComponent<Light2D>();
    light->pointLightInnerRadius = 0.25f;
    light->pointLightOuterRadius = 4;
    // startInner and startOuter are left unset here, so the values found on the copy must have
    // been read from the light.
    root.AddComponent<LightScaler>()->_light = light;
  });
  GameObject* copy = Instantiate(Templates::Get("Scaled Glow"));
  auto* scaler = copy->GetComponent<LightScaler>();
  EXPECT_FLOAT_EQ(scaler->startInner, 0.25f);
  EXPECT_FLOAT_EQ(scaler->startOuter, 4);
}

TEST_F(EffectComponentsTest, FlickerAlternatesAndHoldsWhilePaused) {
  // A fixed seed makes the drawn intervals the same on every run.
  Random::InitState(3);
  auto* holder = GameObject::Create("Holder");
  auto* bulb = GameObject::Create("Bulb");
  auto* flicker = holder->AddComponent<RandomFlicker>();
  flicker->target = bulb;
  // Run by hand now that the target is set; the timer it draws is the first lit period.
  flicker->OnEnable();
  EXPECT_GE(flicker->_timer, 0.2f);
  EXPECT_LE(flicker->_timer, 1.0f);

  double lastSwitch = Time::timeAsDouble();
  bool on = true;
  int switches = 0;
  while (switches < 6) {
    StepFrames(1);
    if (bulb->activeSelf() == on) continue;
    double lasted = Time::timeAsDouble() - lastSwitch;
    // The tolerance is half the range plus about a frame: 0.6 ± 0.42 covers 0.18 to 1.02 s, and
    // 0.125 ± 0.095 covers 0.03 to 0.22 s. A switch is seen only after a whole frame, so exact
    // limits would be too tight.
    if (on) EXPECT_NEAR(lasted, 0.6, 0.42) << "on for 0.2-1 s";
    else EXPECT_NEAR(lasted, 0.125, 0.095) << "off for 0.05-0.2 s";
    on = !on;
    lastSwitch = Time::timeAsDouble();
    ++switches;
  }
  Time::SetTimeScale(0);
  float timer = flicker->_timer;
  // Two seconds are longer than the longest period of 1 s, so a timer that still ran would have
  // changed.
  StepSeconds(2);
  Time::SetTimeScale(1);
  EXPECT_FLOAT_EQ(flicker->_timer, timer);
}

TEST_F(EffectComponentsTest, RandomColourTintsSpritesAndTheBreakEffect) {
  auto* go = GameObject::Create("Balloon");
  SpriteRenderer* own = Sprite("Own", 0);
  SpriteRenderer* a = Sprite("A", 0);
  SpriteRenderer* b = Sprite("B", 0);
  auto* breaking = go->AddComponent<DestructionBehaviour>();
  auto* pick = GameObject::Create("Picker")->AddComponent<RandomColor>();
  // A single colour makes the random choice certain, so exact values can be compared.
  pick->colors = {Color{1, 0, 0, 1}};
  pick->spriteRenderer = own;
  pick->spriteRendererArray = {a, b};
  pick->destructionBehaviour = breaking;
  pick->Awake();
  EXPECT_EQ(a->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(b->color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(own->color, Color::white()) << "the array takes precedence";
  EXPECT_EQ(breaking->changedParticleColor, (Color{1, 0, 0, 1}));

  // With the array empty, the choice falls back to the single renderer, which the first run left
  // white.
  pick->spriteRendererArray.clear();
  pick->colors = {Color{0, 0, 1, 1}};
  pick->Awake();
  EXPECT_EQ(own->color, (Color{0, 0, 1, 1}));
  pick->colors.clear();
  pick->Awake();
  EXPECT_EQ(own->color, (Color{0, 0, 1, 1})) << "no colours, no change";
}

TEST_F(EffectComponentsTest, StringLightsGlowBrightOverAPaleCord) {
  auto* line = GameObject::Create("Cord")->AddComponent<LineRenderer>();
  line->SetSharedMaterial(std::make_shared<Material>(Shader::spriteUnlit()));
  auto* lights = line->gameObject()->AddComponent<StringLightsColor>();
  lights->colors = {Color{1, 0, 0, 1}};
  lights->lineRenderer = line;
  lights->Awake();
  // The glow is the chosen colour doubled in each channel, alpha included, so red (1, 0, 0, 1)
  // becomes (2, 0, 0, 2).
  EXPECT_EQ(line->material()->GetColor("_GlowColor"), (Color{2, 0, 0, 2}));
  EXPECT_NEAR(line->startColor().r, 1, 1e-4);
  // Full red has saturation 1; a tenth of that at the same hue and brightness gives (1, 0.9, 0.9).
  EXPECT_NEAR(line->startColor().g, 0.9f, 1e-4) << "a tenth of the saturation";
  EXPECT_NEAR(line->endColor().b, 0.9f, 1e-4);
  EXPECT_FLOAT_EQ(line->startColor().a, 1);

  auto* wire = GameObject::Create("Wire")->AddComponent<LineRenderer>();
  auto* colour = wire->gameObject()->AddComponent<WireRandomColor>();
  colour->lineRenderer = wire;
  colour->colors = {Color{0, 1, 0, 1}};
  colour->Awake();
  // Unlike the string lights, a plain wire takes the chosen colour unchanged at both ends.
  EXPECT_EQ(wire->startColor(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(wire->endColor(), (Color{0, 1, 0, 1}));
}

TEST_F(EffectComponentsTest, ShaderColourFollowsTheParameter) {
  auto material = std::make_shared<Material>(Shader::spriteUnlit());
  SpriteRenderer* masked = Sprite("Masked", 0);
  SpriteRenderer* plain = Sprite("Plain", 0);
  SpriteRenderer* bare = Sprite("Bare", 0);
  masked->SetSharedMaterial(material);
  plain->SetSharedMaterial(material);
  // A sprite without a material sits in the masked list to show that such an entry is passed over.
  bare->SetSharedMaterial(nullptr);
  auto* go = GameObject::Create("Item");
  auto* parameter = go->AddComponent<ParameterBehaviour>();
  auto* tint = go->AddComponent<RandomShaderColor>();
  tint->parameterBehaviour = parameter;
  tint->spritesWithMask = {masked, bare};
  tint->spritesWithoutMask = {plain};
  // The mask flags are written by the component during this frame, 1 for the masked list and 0 for
  // the other, with no call from the test.
  StepFrames(1);
  EXPECT_FLOAT_EQ(masked->material()->GetFloat("_UseMask"), 1);
  EXPECT_FLOAT_EQ(plain->material()->GetFloat("_UseMask"), 0);
  // Both sprites started from this one material. Writing through material() gives each renderer a
  // copy, otherwise the two mask values would overwrite each other.
  EXPECT_EQ(material->HasProperty("_UseMask"), false) << "each sprite's own copy";
  parameter->_color = {0.2f, 0.4f, 0.6f, 1};
  tint->SetColor();
  EXPECT_EQ(masked->material()->GetColor("_TargetColor"), (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(plain->material()->GetColor("_TargetColor"), (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(EffectComponentsTest, BoundSpriteSwaps) {
  auto picture = Sprite::Create(*Texture2D::Create(2, 2), {0, 0, 2, 2});
  SpriteRenderer* renderer = Sprite("Globe", 0);
  auto* swap = renderer->gameObject()->AddComponent<RandomSprite>();
  swap->spriteRenderer = renderer;
  swap->sprite = picture;
  // Despite its name, the call makes no choice: it assigns the one bound sprite.
  swap->TriggerRandomSprite();
  EXPECT_EQ(renderer->sprite, picture);

  auto* variants = renderer->gameObject()->AddComponent<SnowGlobeVariants>();
  auto* first = GameObject::Create("First");
  auto* second = GameObject::Create("Second");
  second->SetActive(false);
  variants->firstVariantGameObject = first;
  variants->secondVariantGameObject = second;
  variants->secondVariantTexture = nullptr;
  // Without a renderer the whole swap is skipped, the two objects' active flags included, so the
  // variants never end up half switched.
  variants->SetSecondVariant();
  EXPECT_TRUE(first->activeSelf()) << "nothing without a renderer";
  variants->_spriteRenderer = renderer;
  variants->SetSecondVariant();
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());
  // The missing texture is assigned like any other, which clears the sprite set earlier in this
  // test.
  EXPECT_EQ(renderer->sprite, nullptr);
}

TEST_F(EffectComponentsTest, SlicedSpriteGrowsWithScale) {
  SpriteRenderer* renderer = Sprite("Plank", 0);
  renderer->drawMode = SpriteDrawMode::Sliced;
  renderer->size = {2, 0.5f};
  auto* sync = renderer->gameObject()->AddComponent<SpriteSizeSync>();
  sync->spriteRenderer = renderer;
  sync->mainTransform = renderer->transform();
  // Called while the scale is still 1, so the size of 2 by 0.5 becomes the base. Scaling by 3 and
  // 2 then gives 6 by 1.
  sync->Awake();
  renderer->transform()->SetLocalScale({3, 2, 1});
  StepFrames(1);
  EXPECT_EQ(renderer->size, (Vec2{6, 1}));
}

TEST_F(EffectComponentsTest, ParentGoesWithTheEffect) {
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> holder = GameObject::Create("Holder");
  auto* effect = GameObject::Create("Effect", holder->transform());
  effect->AddComponent<ParticleParentDestroy>();
  Object::Destroy(effect);
  // The parent's destruction follows from the effect's own, so a second frame leaves room for it
  // to take place.
  StepFrames(2);
  EXPECT_FALSE(holder);
}

TEST_F(EffectComponentsTest, ZoneStaysOnlyOnItsCollider) {
  auto* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({5, 5, 0});
  auto* collider = wall->AddComponent<CircleCollider2D>();
  for (float x : {5.2f, 6.0f}) {
    Ref<GameObject> zone = GameObject::Create("Zone");
    zone->transform()->SetPosition({x, 5, 0});
    zone->AddComponent<ParticleZone>()->mainCollider = collider;
    StepFrames(1);
    // The zones lie 0.2 and 1.0 from the circle's centre. The first is on the collider and stays;
    // the second is off it and removes itself. The 5.5 here just tells the two cases apart.
    EXPECT_EQ(static_cast<bool>(zone), x < 5.5f) << x;
  }
}

TEST_F(EffectComponentsTest, OneImpactPerEnabledPeriod) {
  Templates::Register("Splat", [](GameObject&) {});
  auto* wall = GameObject::Create("Target");
  wall->transform()->SetPosition({0, 3, 0});
  wall->AddComponent<BoxCollider2D>()->SetSize({4, 0.5f});
  auto* spray = GameObject::Create("Spray");
  spray->transform()->SetPosition({0, 1.5f, 0});
  auto* ps = spray->AddComponent<ParticleSystem>();
  ps->main.startSpeed = 6;
  ps->main.startLifetime = 2;
  ps->shape.angle = 5;
  ps->shape.radius = 0.1f;
  // Sixty particles a second, each with about 1.25 units to go at speed 6, reach the wall in
  // roughly 0.2 s. Many hit within the second stepped below, yet a single splat is expected.
  ps->emission.rateOverTime = 60;
  ps->collision.enabled = true;
  auto* impact = spray->AddComponent<ParticleImpact>();
  impact->impactPrefab = Templates::Get("Splat");
  StepSeconds(1);
  EXPECT_EQ(Count("Splat(Clone)"), 1);
  GameObject* splat = GameObject::Find("Splat(Clone)");
  // The wall is centred at 3 and 0.5 high, so its underside, where the spray hits, lies at 3 -
  // 0.25 = 2.75.
  EXPECT_NEAR(splat->transform()->position().y, 2.75f, 0.05f);
  // Looking along the downward normal with up as up turns forward onto -y.
  Vec3 forward = splat->transform()->rotation() * Vec3{0, 0, 1};
  EXPECT_NEAR(forward.y, -1, 1e-3);

  // Switching the object off and on starts a new period, which permits one more impact; the first
  // splat is still there, so the count becomes 2.
  spray->SetActive(false);
  spray->SetActive(true);
  StepSeconds(1);
  EXPECT_EQ(Count("Splat(Clone)"), 2);
}

// Checks that the rotation carries the z axis onto the wanted direction. The directions have
// length 1, so they compare directly with the rotated axis. The last row is a half turn, where the
// quaternion's w is 0 and a formula dividing by w would break down.
TEST_F(EffectComponentsTest, LookRotationTable) {
  struct Case {
    Vec3 forward, up;
  } cases[] = {{{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{0, -1, 0}, {0, 1, 0}}, {{0.6f, 0.8f, 0}, {0, 1, 0}},
               {{0, 0, -1}, {0, 1, 0}}};
  for (const Case& c : cases) {
    Quaternion q = ParticleImpact::LookRotation(c.forward, c.up);
    Vec3 f = q * Vec3{0, 0, 1};
    EXPECT_NEAR(f.x, c.forward.x, 1e-4);
    EXPECT_NEAR(f.y, c.forward.y, 1e-4);
    EXPECT_NEAR(f.z, c.forward.z, 1e-4);
  }
}

TEST_F(EffectComponentsTest, WaterSplashesAndLetsTheShotThrough) {
  Templates::Register("Splash", [](GameObject&) {});
  auto* water = GameObject::Create("Water")->AddComponent<WaterBehaviour>();
  auto* surface = water->gameObject()->AddComponent<WaterBulletParticle>();
  surface->particle = Templates::Get("Splash");
  surface->waterBehaviour = water;
  IDamageable* target = surface;
  // False tells the caller that the hit was not absorbed, though the splash has still been
  // spawned.
  EXPECT_FALSE(target->TakeDamage({2, -1}, 0.5f));
  EXPECT_EQ(Count("Splash(Clone)"), 1);
  EXPECT_EQ(Count("Sound Source(Clone)"), 0) << "a silent water body";
  water->audioClips = {*AudioClip::Create("splash", 441, 1, 44100)};
  target->TakeDamage({2, -1}, 0.5f);
  // No frame passes between the hit and the count, so the sound source is still there however
  // short the clip is.
  EXPECT_EQ(Count("Sound Source(Clone)"), 1);
}

}  // namespace
}  // namespace game
