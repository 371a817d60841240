/*
 * Sets up how the crate, barrel, brick, glass pane and two lamps are built, as functions handed to
 * Templates that fill in a root object. BuildProp lays the common base from a PropSpec, and the
 * extras run after it because they look up components it put on the root. In a lamp the glow
 * object holds the light, one ParameterBehaviour holds brightness and colour, and change events
 * pass new values on to the LampBehaviour and to the tint of the sprites.
 */
#include "content/catalogue/PropTemplates.h"

#include <memory>

#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/PropDebris.h"
#include "content/catalogue/PropEffects.h"
#include "content/sounds/CollisionSounds.h"
#include "content/sprites/PropSprites.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/Interactable.h"
#include "game/core/LightScaler.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/ItemAPI.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/RandomColor.h"
#include "game/core/RandomShaderColor.h"
#include "game/core/RandomSprite.h"
#include "game/core/StartRandomAction.h"
#include "game/items/devices/LampBehaviour.h"

using namespace engine;
using game::MaterialType;

namespace content {

namespace {
// Props ring on contacts faster than this (m/s), about a drop from a hand's height; the
// gentle settling touches after it stay quiet.
constexpr float kImpactSpeedToPlay = 2.0f;

// The builders fill this by position, and the last three fields are all floats, so reordering them
// would still compile and swap, say, mass and friction. The picture is a function pointer, so
// nothing is painted until BuildProp calls it.
struct PropSpec {
  std::shared_ptr<Sprite> (*sprite)();
  MaterialType material;
  float mass;  // kg
  float friction;
  float bounciness;
};

// What a prop does when hurt follows from its material: wood burns and splinters, glass shatters,
// metal and brick take neither branch. The mass goes to the breaking helpers as well as to the
// body, so one number in the spec changes both.
void BuildProp(GameObject& root, const PropSpec& spec) {
  root.AddComponent<SpriteRenderer>()->sprite = spec.sprite();
  auto* body = root.AddComponent<Rigidbody2D>();
  body->SetMass(spec.mass);
  body->SetSharedMaterial(PhysicsMaterial2D::Create(root.name, spec.friction, spec.bounciness));
  // The collider is traced from the sprite, so the renderer must already hold its picture here.
  game::ItemAPI::GenerateCollision(&root, true);
  auto* physical = root.AddComponent<game::PhysicalBehaviour>();
  physical->materialType = spec.material;
  physical->collisionAudioClips = CollisionSounds(spec.material);
  physical->velocityMagnitudeToPlay = kImpactSpeedToPlay;
  physical->affectedBySlice = true;
  physical->affectedByLava = true;
  if (spec.material == MaterialType::Wood) {
    MakeFlammable(root);
    MakeSplintering(root, spec.mass);
  }
  if (spec.material == MaterialType::Glass) MakeShatterable(root, spec.mass);
  MakeSoft(root, spec.material);
  DressPropSurface(root, spec.material);
}

// Window glass comes clear or faintly tinted; its shards take the pane's tint.
void TintAtRandom(GameObject& root) {
  auto* tint = root.AddComponent<game::RandomColor>();
  tint->spriteRenderer = root.GetComponent<SpriteRenderer>();
  // The first entry is white, which multiplies to no change and gives the clear pane. The others
  // keep one channel at full and lower the rest, for a green, blue or amber tint.
  tint->colors = {{1, 1, 1, 1}, {0.78f, 1.0f, 0.82f, 1}, {0.8f, 0.88f, 1.0f, 1}, {1.0f, 0.92f, 0.75f, 1}};
  // BuildProp has to run first, as its glass branch is what makes the root breakable.
  if (auto* breaking = root.GetComponent<game::DestructionBehaviour>()) {
    breaking->isChangableParticleColor = true;
    tint->destructionBehaviour = breaking;
  }
}

// Now and then a barrel turns up rusty.
constexpr float kRustyBarrelChance = 30.0f;

void RustAtRandom(GameObject& root) {
  auto* rust = root.AddComponent<game::RandomSprite>();
  rust->sprite = RustyBarrelSprite();
  rust->spriteRenderer = root.GetComponent<SpriteRenderer>();
  auto* luck = root.AddComponent<game::StartRandomAction>();
  luck->chance = kRustyBarrelChance;
  // Listeners are bound by method name, as text the compiler does not check: renaming the method
  // but not this string would break the link. The same holds for the other AddPersistent calls
  // here.
  luck->onEventTriggered.AddPersistent(rust, "TriggerRandomSprite");
}

// Sprites lit as the others are, tinted by _TargetColor: the whole picture, or with
// _UseMask only its pale parts (glass, paint), leaving dark metal as painted.
const char* kTargetColorShader = R"(#pragma name Brellow/TargetColor
#pragma keywords POTATO_MODE LIGHT_TEXTURE
#pragma blend alpha
#pragma default _Color 1 1 1 1
#pragma default _AmbientLight 1 1 1 1
#pragma default _LightTexture black
#pragma default _TargetColor 1 1 1 1
#pragma default _UseMask 0 0 0 0
#ifdef VERTEX
uniform mat4 _MatrixVP;
uniform vec4 _Color;
in vec3 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_screen;
void main() {
  gl_Position = _MatrixVP * vec4(a_Position, 1.0);
  v_uv = a_TexCoord;
  v_color = a_Color * _Color;
  v_screen = gl_Position.xy / gl_Position.w * 0.5 + 0.5;
}
#endif
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _AmbientLight;
uniform vec4 _TargetColor;
uniform float _UseMask;
#ifdef LIGHT_TEXTURE
uniform sampler2D _LightTexture;
#endif
in vec2 v_uv;
in vec4 v_color;
in vec2 v_screen;
out vec4 o_color;
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color;
  float paint = 1.0;
  if (_UseMask > 0.5) paint = smoothstep(0.55, 0.7, dot(c.rgb, vec3(0.299, 0.587, 0.114)));
  c.rgb *= mix(vec3(1.0), _TargetColor.rgb, paint);
  vec3 light = _AmbientLight.rgb;
#if defined(LIGHT_TEXTURE) && !defined(POTATO_MODE)
  light += texture(_LightTexture, v_screen).rgb;
#endif
  o_color = vec4(c.rgb * light, c.a);
}
#endif
)";

// Registers the shader on the first call and hands the same material to every later caller. If
// registration fails, the error is logged that one time and the material is made with the ordinary
// lit sprite shader, so callers get a material either way.
std::shared_ptr<Material> TargetColorMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto registered = Shader::Register(kTargetColorShader);
    if (!registered) Log::Error("Shader Brellow/TargetColor: " + registered.error());
    return std::make_shared<Material>(registered ? *registered : Shader::spriteLit());
  }();
  return material;
}

// The lamp's glass and bulb show the colour its light was given.
void TintWithTheLight(GameObject& root, game::ParameterBehaviour* settings, SpriteRenderer* bulb) {
  auto* body = root.GetComponent<SpriteRenderer>();
  body->SetSharedMaterial(TargetColorMaterial());
  bulb->SetSharedMaterial(TargetColorMaterial());
  auto* tint = root.AddComponent<game::RandomShaderColor>();
  tint->parameterBehaviour = settings;
  // The body goes in the masked list because its picture mixes glass with dark metal. In masked
  // mode the shader goes by brightness: a pixel at 0.55 or less keeps its colour, one at 0.7 or
  // more takes the full tint, and one at 0.625 takes half. The bulb has no metal to spare, so it
  // is tinted whole.
  tint->spritesWithMask = {body};
  tint->spritesWithoutMask = {bulb};
  settings->onColorChanged.AddPersistent(tint, "SetColor");
}

SpriteRenderer* Overlay(GameObject& root, const char* name, std::shared_ptr<Sprite> sprite, int order) {
  auto* renderer = GameObject::Create(name, root.transform())->AddComponent<SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = order;
  return renderer;
}

// The glow around the bulb carries the light; the lamp's parameters set its brightness and
// colour, and the glow takes a pale tint of that colour while lit.
// The bulb breaks (the lamp goes dark for good but stays) under a blow far harder than a
// drop, or a few shots.
constexpr float kBulbBreakImpulse = 120.0f;
constexpr float kBulbHealth = 60.0f;

void BreakableBulb(GameObject& root, game::LampBehaviour* lamp) {
  RegisterPropEffects();
  auto* breaking = root.AddComponent<game::DestructionBehaviour>();
  // For scale: the 2 kg lamp landing at 10 m/s carries an impulse of 20, far below the 120 set
  // here.
  breaking->strength = kBulbBreakImpulse;
  breaking->destructionHealth = kBulbHealth;
  breaking->dontDeleteOnDestroy = true;
  breaking->destroySounds = ShatterSounds();
  breaking->destructionParticle = Templates::Get(kGlassShards);
  breaking->gorelessDestructionParticle = Templates::Get(kGlassShards);
  breaking->onDestruct.AddPersistent(lamp, "Break");
}

// The order follows the pointers: first the glow and its light, then the settings that refer to
// the light, then the lamp that refers to both, and after it the listeners and the breaking bulb,
// which need the lamp.
void BuildLamp(GameObject& root, bool flickers) {
  BuildProp(root, {LampSprite, MaterialType::Metal, 2.0f, 0.5f, 0.05f});
  SpriteRenderer* bulb = Overlay(root, "Bulb", LampBulbSprite(), 1);
  bulb->color = {0.93f, 0.9f, 0.78f, 1.0f};
  SpriteRenderer* glow = Overlay(root, "Glow", LampGlowSprite(), 2);
  // Centred on the bulb, which sits above the sprite's centre.
  glow->transform()->SetLocalPosition({0, 5.0f / kPropPixelsPerUnit, 0});
  auto* light = glow->gameObject()->AddComponent<Light2D>();
  light->lightType = Light2DType::Point;
  light->pointLightInnerRadius = 0.3f;
  light->pointLightOuterRadius = 3.5f;
  // The light sits on the glow object, so this one switch darkens both, and the lamp is built
  // unlit.
  glow->gameObject()->SetActive(false);
  // A lamp resized with the resize tool lights a matching circle.
  auto* scaler = root.AddComponent<game::LightScaler>();
  scaler->parentTransform = root.transform();
  scaler->_light = light;

  auto* physical = root.GetComponent<game::PhysicalBehaviour>();
  auto* settings = root.AddComponent<game::ParameterBehaviour>();
  settings->physicalBehaviour = physical;
  settings->hasFloatParameter = true;
  settings->floatChangingText = "Brightness";
  settings->_float = 0.9f;
  settings->minValue = 0;
  settings->maxValue = 5;
  settings->hasColorParameter = true;
  settings->lightToChangeColor = light;
  settings->_color = {1.0f, 0.8f, 0.5f, 1};
  // The colour field is set directly and the listeners are bound further down, so the light is
  // handed its starting colour here.
  light->color = settings->_color;

  auto* lamp = root.AddComponent<game::LampBehaviour>();
  lamp->_light = glow->gameObject();
  lamp->_lightComponent = light;
  lamp->_parameterBehaviour = settings;
  lamp->_spriteRenderer = glow;
  lamp->physicalBehaviour = physical;
  settings->onFloatChanged.AddPersistent(lamp, "UpdateIntensity");
  settings->onColorChanged.AddPersistent(lamp, "UpdateColor");
  TintWithTheLight(root, settings, bulb);
  lamp->turnSound = ClickSound();
  lamp->randomFlickerEnabled = flickers;
  BreakableBulb(root, lamp);
  root.AddComponent<game::Interactable>()->onInteract.AddPersistent(lamp, "Interact");
  GroupLayers(root);
}
}  // namespace

// The functions given here run on a root object supplied by Templates. Both lamps share BuildLamp
// and differ in the flicker flag alone.
void RegisterPropTemplates() {
  Templates::Register(kWoodenCrate, [](GameObject& root) {
    BuildProp(root, {WoodenCrateSprite, MaterialType::Wood, 8.0f, 0.6f, 0.05f});
  });
  Templates::Register(kMetalBarrel, [](GameObject& root) {
    BuildProp(root, {MetalBarrelSprite, MaterialType::Metal, 15.0f, 0.4f, 0.1f});
    RustAtRandom(root);
  });
  Templates::Register(kBrick, [](GameObject& root) {
    BuildProp(root, {BrickSprite, MaterialType::Brick, 2.5f, 0.8f, 0.0f});
    MakeHoldable(root);
  });
  Templates::Register(kGlassPane, [](GameObject& root) {
    BuildProp(root, {GlassPaneSprite, MaterialType::Glass, 3.0f, 0.3f, 0.1f});
    TintAtRandom(root);
  });
  Templates::Register(kLamp, [](GameObject& root) { BuildLamp(root, false); });
  Templates::Register(kFlickeringLamp, [](GameObject& root) { BuildLamp(root, true); });
}

}  // namespace content
