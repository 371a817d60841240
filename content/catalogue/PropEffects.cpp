#include "content/catalogue/PropEffects.h"

#include <algorithm>

#include "content/catalogue/ParticleLooks.h"
#include "content/catalogue/PropDebris.h"
#include "content/sounds/CollisionSounds.h"
#include "content/sprites/EffectSprites.h"
#include "content/sprites/PropSprites.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/BurnableBehaviour.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/FireDamage.h"
#include "game/core/LumbagableObject.h"
#include "game/core/ParticleImpact.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/NineSliceByTransform.h"

using namespace engine;

namespace content {

namespace {
// Glass breaks at a contact impulse of this many times its mass: a fall of about 3 m onto
// its edge, where a pane set down or knocked over stays whole.
constexpr float kShatterImpulsePerKg = 4.0f;
constexpr int kShardPieces = 5;
constexpr float kCharPerSecond = 0.1f;
// Force a piercing shot spends to pass a soft prop: a plank takes more than a pane.
constexpr float kWoodPassStrength = 3.0f;
constexpr float kThinPassStrength = 1.0f;

const char* kSpriteVertex = R"(
#ifdef VERTEX
uniform mat4 _MatrixVP;
uniform vec4 _Color;
in vec3 a_Position;
in vec2 a_TexCoord;
in vec4 a_Color;
out vec2 v_uv;
out vec4 v_color;
void main() {
  gl_Position = _MatrixVP * vec4(a_Position, 1.0);
  v_uv = a_TexCoord;
  v_color = a_Color * _Color;
}
#endif
)";

// The overlay's alpha is the heat: dull red when warm, yellow-white when white hot, drawn
// only where the sprite below is.
const char* kHeatGlowShader = R"(#pragma name Brellow/HeatGlow
#pragma blend additive
#pragma default _Color 1 1 1 1
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  float heat = v_color.a;
  vec3 hot = mix(vec3(0.55, 0.05, 0.0), vec3(1.0, 0.85, 0.45), heat * heat);
  o_color = vec4(hot * heat * texture(_MainTex, v_uv).a, 1.0);
}
#endif
)";

// Smooth value noise over a unit lattice, for the fragment stages below.
#define NOISE_GLSL                                                                        \
  "float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }\n" \
  "float noise(vec2 p) {\n"                                                              \
  "  vec2 i = floor(p), f = fract(p);\n"                                                 \
  "  f = f * f * (3.0 - 2.0 * f);\n"                                                     \
  "  return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), "                               \
  "mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);\n"                        \
  "}\n"

// Pixels vanish in blotches as _DissolveFade falls from 1 to 0, each glowing at its edge
// just before it goes, so the burned sprite below shows through.
const char* kBurnDissolveShader = R"(#pragma name Brellow/BurnDissolve
#pragma blend alpha
#pragma default _Color 1 1 1 1
#pragma default _DissolveFade 1 0 0 0
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform float _DissolveFade;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
)" NOISE_GLSL R"(
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color;
  float n = 0.65 * noise(v_uv * 6.0) + 0.35 * noise(v_uv * 17.0);
  float left = _DissolveFade * 1.1 - n;
  if (left < 0.0) discard;
  float edge = 1.0 - clamp(left / 0.08, 0.0, 1.0);
  o_color = vec4(mix(c.rgb, vec3(1.0, 0.45, 0.05), edge), c.a);
}
#endif
)";

// Crackling arcs where the sprite below is (or along a cable line, whose picture is one
// solid texel): the lines where a drifting noise field crosses its middle value. The
// drift runs at _ElectricitySpeed; _SpriteVisibility adds the picture itself under the arcs.
const char* kElectricityShader = R"(#pragma name Brellow/Electricity
#pragma blend additive
#pragma default _Color 1 1 1 1
#pragma default _ElectricitySpeed 12 0 0 0
#pragma default _SpriteVisibility 0 0 0 0
#pragma default _ElectricityScale 1 0 0 0
#pragma default _Tiling 1 1 0 0
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform vec4 _Time;
uniform float _ElectricitySpeed;
uniform float _SpriteVisibility;
uniform float _ElectricityScale;
uniform vec4 _Tiling;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
)" NOISE_GLSL R"(
void main() {
  vec4 picture = texture(_MainTex, v_uv);
  vec2 tiling = _Tiling.xy == vec2(0.0) ? vec2(1.0) : _Tiling.xy;
  float t = _Time.y * _ElectricitySpeed * 0.08;
  vec2 p = v_uv * tiling * 6.0 / max(_ElectricityScale, 0.05);
  float n = noise(p + vec2(t, -0.7 * t)) * 0.6 + noise(p * 2.3 - vec2(0.4 * t, t)) * 0.4;
  float arc = 1.0 - smoothstep(0.0, 0.06, abs(n - 0.5));
  vec3 glow = vec3(0.55, 0.8, 1.0) * arc + picture.rgb * _SpriteVisibility;
  o_color = vec4(glow * picture.a * v_color.a, 1.0);
}
#endif
)";

// Each material is made once, so each shader is registered once.
std::shared_ptr<Material> ShaderMaterial(const char* name, const char* fragment) {
  auto registered = Shader::Register(std::string(fragment) + kSpriteVertex);
  if (!registered) {
    Log::Error(std::string("Shader ") + name + ": " + registered.error());
    return std::make_shared<Material>(nullptr);
  }
  return std::make_shared<Material>(*registered);
}

Gradient Fading(Color start, Color end) {
  Gradient g;
  g.SetKeys({{start, 0.0f}, {end, 0.7f}}, {{0.0f, 0.0f}, {0.9f, 0.1f}, {0.6f, 0.5f}, {0.0f, 1.0f}});
  return g;
}

void BuildFire(GameObject& root) {
  root.tag = kFireEffect;
  auto* flames = root.AddComponent<ParticleSystem>();
  flames->SetSharedMaterial(GlowParticleMaterial());
  flames->sortingOrder = 20;
  flames->main.startLifetime = MinMaxCurve(0.45f, 0.8f);
  flames->main.startSpeed = MinMaxCurve(0.6f, 1.4f);
  flames->main.startSize = MinMaxCurve(0.2f, 0.45f);
  flames->main.simulationSpace = ParticleSimulationSpace::World;
  flames->main.maxParticles = 150;
  flames->main.startColor = MinMaxGradient(Color{1, 0.85f, 0.35f, 1}, Color{1, 0.4f, 0.08f, 1});
  flames->emission.rateOverTime = 45.0f;
  flames->shape.shapeType = ParticleShapeType::Cone;
  flames->shape.angle = 12;
  flames->shape.radius = 0.3f;
  flames->colorOverLifetime.enabled = true;
  flames->colorOverLifetime.color = MinMaxGradient(Fading(Color{1, 0.9f, 0.5f}, Color{0.8f, 0.15f, 0.02f}));
  flames->sizeOverLifetime.enabled = true;
  flames->sizeOverLifetime.size = MinMaxCurve(1.0f, AnimationCurve::Linear(0, 1, 1, 0.3f));
  flames->textureSheetAnimation.enabled = true;
  flames->textureSheetAnimation.mode = TextureSheetMode::Sprites;
  flames->textureSheetAnimation.AddSprite(LampGlowSprite());
  // Flames that lick a neighbour heat it and may light it. Thin casts let them leave the
  // burning object, which its own fire holds at its flame temperature anyway.
  flames->collision.enabled = true;
  flames->collision.bounce = 0.0f;
  flames->collision.lifetimeLoss = 0.25f;
  flames->collision.radiusScale = 0.1f;
  auto* light = root.AddComponent<Light2D>();
  light->lightType = Light2DType::Point;
  light->color = {1.0f, 0.55f, 0.2f, 1};
  light->intensity = 0.8f;
  light->pointLightInnerRadius = 0.2f;
  light->pointLightOuterRadius = 2.5f;
}

void BuildShards(GameObject& root) {
  auto* shards = root.AddComponent<ParticleSystem>();
  shards->SetSharedMaterial(GlowParticleMaterial());
  shards->sortingOrder = 20;
  shards->main.loop = false;
  shards->main.duration = 1.0f;
  shards->main.startLifetime = MinMaxCurve(0.6f, 1.2f);
  shards->main.startSpeed = MinMaxCurve(1.5f, 4.0f);
  shards->main.startSize = MinMaxCurve(0.04f, 0.1f);
  shards->main.startRotation = MinMaxCurve(0.0f, 360.0f);
  shards->main.gravityModifier = 1.0f;
  shards->main.simulationSpace = ParticleSimulationSpace::World;
  shards->main.startColor = MinMaxGradient(Color{0.75f, 0.9f, 1, 0.9f}, Color{0.5f, 0.7f, 0.85f, 0.7f});
  shards->main.stopAction = ParticleStopAction::Destroy;
  shards->emission.rateOverTime = 0.0f;
  shards->emission.bursts.push_back({0.0f, 40.0f, 1, 0.01f, 1.0f});
  shards->shape.shapeType = ParticleShapeType::Circle;
  shards->shape.radius = 0.3f;
  shards->collision.enabled = true;
  shards->collision.bounce = 0.3f;
  shards->collision.dampen = 0.3f;
  AsChips(shards);
  // Where the first shards come down they throw up a spray of glass chips, once per
  // shattering however many land.
  shards->collision.sendCollisionMessages = true;
  RegisterPropDebris();
  root.AddComponent<game::ParticleImpact>()->impactPrefab = Templates::Get(kGlassChips);
}
}  // namespace

std::shared_ptr<Material> BurnMaterial() {
  static std::shared_ptr<Material> material = ShaderMaterial("Brellow/BurnDissolve", kBurnDissolveShader);
  return material;
}

// Soft additive discs: the look of flames and sparks.
std::shared_ptr<Material> GlowParticleMaterial() {
  static std::shared_ptr<Material> material = [] {
    auto m = std::make_shared<Material>(Shader::spriteUnlit());
    m->SetBlendMode(BlendMode::Additive);
    return m;
  }();
  return material;
}

std::shared_ptr<Material> SpriteShaderMaterial(const char* name, const char* fragment) {
  return ShaderMaterial(name, fragment);
}

void RegisterPropEffects() {
  if (!Templates::Has(kFireEffect)) Templates::Register(kFireEffect, BuildFire);
  if (!Templates::Has(kGlassShards)) Templates::Register(kGlassShards, BuildShards);
}

std::shared_ptr<Material> HeatGlowMaterial() {
  static std::shared_ptr<Material> material = ShaderMaterial("Brellow/HeatGlow", kHeatGlowShader);
  return material;
}

std::shared_ptr<Material> ElectricityMaterial() {
  static std::shared_ptr<Material> material = ShaderMaterial("Brellow/Electricity", kElectricityShader);
  return material;
}

void MakeFlammable(GameObject& root) {
  RegisterPropEffects();
  auto* renderer = root.GetComponent<SpriteRenderer>();
  auto* fire = root.AddComponent<game::FireDamage>();
  fire->firePrefab = Templates::Get(kFireEffect)->transform();
  if (!renderer) return;
  auto* burnable = root.AddComponent<game::BurnableBehaviour>();
  burnable->spriteRenderer = renderer;
  burnable->burnMaterial = BurnMaterial();
  burnable->burnedSprite = CharredSprite(renderer->sprite);
  // Charred through within the ten seconds a prop burns at its flame temperature.
  burnable->burnSpeed = kCharPerSecond;
  fire->burnableBehaviour = burnable;
}

void MakeShatterable(GameObject& root, float mass) {
  RegisterPropEffects();
  auto* breaking = root.AddComponent<game::DestructionBehaviour>();
  breaking->strength = std::max(mass, 0.5f) * kShatterImpulsePerKg;
  breaking->destroySounds = ShatterSounds();
  breaking->destructionParticle = Templates::Get(kGlassShards);
  breaking->gorelessDestructionParticle = Templates::Get(kGlassShards);
  breaking->fractureOnDestruct = true;
  breaking->fractureCount = kShardPieces;
  RegisterPropDebris();
  breaking->debrisPrefab = Templates::Get(kGlassDebris);
}

void MakeNineSliced(GameObject& root) {
  static const std::shared_ptr<Material> material = [] {
    game::MaskMaterialHandler::RegisterShaders();
    auto made = Material::Create(game::NineSliceByTransform::kShaderName);
    made->name = "NineSlice-Props";
    return made;
  }();
  auto* sprite = root.GetComponent<SpriteRenderer>();
  if (!sprite || !material) return;
  sprite->SetSharedMaterial(material);
  root.AddComponent<game::NineSliceByTransform>()->_sr = sprite;
}

void MakeSoft(GameObject& root, game::MaterialType material) {
  float strength = 0.0f;
  if (material == game::MaterialType::Wood) strength = kWoodPassStrength;
  else if (material == game::MaterialType::Glass || material == game::MaterialType::Other) strength = kThinPassStrength;
  else return;
  root.AddComponent<game::LumbagableObject>()->strength = strength;
}

}  // namespace content
