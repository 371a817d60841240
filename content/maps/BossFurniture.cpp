/*
 * Builds the scene objects and looks that boss fights share: health bar, music, screen effects,
 * outro banner, body parts, dissolve materials, glow sprites and particle bursts. The functions
 * are largely independent, and each hands back what the fight needs to drive its piece. Several
 * pieces are delivered at rest, with the bar hidden, the music disabled, the effects at zero and
 * the outro inactive, so the caller decides when they begin.
 */
#include "content/maps/BossFurniture.h"

#include <cmath>

#include "content/catalogue/ParticleLooks.h"
#include "content/catalogue/PropEffects.h"
#include "content/maps/MapPieces.h"
#include "content/ui/Widgets.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ChromaticAberration.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Vignette.h"
#include "engine/render/Volume.h"
#include "engine/render/VolumeProfile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bosses/BossHealthbar.h"
#include "game/bosses/FightMusicManager.h"
#include "game/core/HitParticle.h"

using namespace engine;

namespace content {

namespace {
using widgets::Caption;
using widgets::Paint;
using widgets::Placed;
// Over the sandbox's own interface, under its dialogues.
constexpr int kBossCanvasOrder = 40;
constexpr Vec2 kBarSize{560, 22};
// The bar sits at the bottom, centred on the view the spawn menu leaves free; the tools
// fill the top.
constexpr float kClearOfSpawnMenu = widgets::kSpawnMenuWidth / 2;
const Color kBarBack{0.12f, 0.1f, 0.12f, 0.85f};
const Color kBarFill{0.78f, 0.12f, 0.1f, 1};
const Color kBanner{0.05f, 0.04f, 0.07f, 0.88f};

// The fill area is the bar less 6 each way, 554 by 16, set 3 in from the left, which leaves a rim
// of the dark back around the fill. The slider is a display: it takes no input, and its graphics
// let clicks through. Its maximum is not set here.
Slider* Bar(Transform* parent) {
  RectTransform* rt = Placed("Health Bar", parent, {0.5f, 0}, kBarSize, {kClearOfSpawnMenu, 24});
  Paint(rt, kBarBack)->raycastTarget = false;
  RectTransform* fillArea = Placed("Fill Area", rt->transform(), {0, 0.5f}, kBarSize - Vec2{6, 6}, {3, 0});
  RectTransform* fill = GameObject::Create("Fill", fillArea->transform())->AddComponent<RectTransform>();
  fill->Stretch();
  Paint(fill, kBarFill)->raycastTarget = false;
  auto* slider = rt->gameObject()->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->SetInteractable(false);
  slider->SetMinValue(0);
  return slider;
}
}  // namespace

// The offsets from the bottom edge stack the three rows without overlap: the bar at 24 is 22 high
// and ends at 46, the line starts at 50 and ends at 72, and the name starts at 74.
BossBar AddBossBar() {
  Canvas* canvas = widgets::ScaledCanvas("Boss Health Canvas", kBossCanvasOrder);
  Transform* top = canvas->transform();
  BossBar bar;
  bar.canvas = canvas->gameObject();
  bar.name = Caption(Placed("Boss Name", top, {0.5f, 0}, {600, 34}, {kClearOfSpawnMenu, 74})->gameObject(), "", 26);
  bar.line = Caption(Placed("Boss Line", top, {0.5f, 0}, {600, 22}, {kClearOfSpawnMenu, 50})->gameObject(), "", 16);
  bar.slider = Bar(top);
  // The bar starts hidden while the canvas stays active; both captions are empty until someone
  // fills them.
  bar.slider->gameObject()->SetActive(false);
  return bar;
}

// The behaviour and the canvas group sit on the canvas object itself, so the group covers the
// name, the line and the bar together. It blocks no raycasts, which keeps the game underneath
// clickable.
game::BossHealthbar* AddBossHealthbar(const std::string& name, const std::string& description) {
  BossBar parts = AddBossBar();
  auto* bar = parts.canvas->AddComponent<game::BossHealthbar>();
  bar->bossLabel = name;
  bar->bossDescription = description;
  bar->healthbarCanvasGroup = parts.canvas->AddComponent<CanvasGroup>();
  bar->healthbarCanvasGroup->blocksRaycasts = false;
  bar->bossLabelText = parts.name;
  bar->bossDescriptionLabel = parts.line;
  bar->healthBarSlider = parts.slider;
  return bar;
}

FightMusicHost AddFightMusic(const FightMood& mood) {
  GameObject* go = GameObject::Create("Fight Music");
  // Kept inactive while it is put together, so that no component wakes before its source and clips
  // are in place.
  go->SetActive(false);
  FightMusicHost host;
  host.source = go->AddComponent<AudioSource>();
  host.source->playOnAwake = false;
  host.source->SetVolume(0.6f);
  host.music = go->AddComponent<game::FightMusicManager>();
  host.music->audioSource = host.source;
  FightMusic clips = ComposeFightMusic(mood);
  host.music->introMusic = clips.intro;
  host.music->phaseOneLoopMusic = clips.phaseOneLoop;
  host.music->phaseTwoTransitionMusic = clips.phaseTwoTransition;
  host.music->phaseTwoLoopMusic = clips.phaseTwoLoop;
  host.music->deathMusic = clips.death;
  host.music->startFadeIn = true;
  host.music->dynamicVolume = true;
  host.music->breakdownVolumeMultiplier = 1.2f;
  // Both are disabled before the object is activated, so activation alone starts no music. The
  // caller gets both in the host and enables them when the fight begins.
  host.source->SetEnabled(false);
  host.music->SetEnabled(false);
  go->SetActive(true);
  return host;
}

// Both effects are present but at zero intensity, so the volume changes nothing until the fight
// raises them through its profile. Being global, it applies wherever the camera is, and its
// priority puts it over volumes of lower priority.
Volume* AddBossScreenEffects() {
  GameObject* go = GameObject::Create("Boss Screen Effects");
  auto* volume = go->AddComponent<Volume>();
  volume->isGlobal = true;
  volume->priority = 10;
  VolumeProfile* profile = volume->profile();
  profile->Add<Vignette>(true)->intensity.value = 0;
  profile->Add<ChromaticAberration>(true)->intensity.value = 0;
  return volume;
}

GameObject* AddOutroCanvas(const std::string& title, const std::string& line) {
  Canvas* canvas = widgets::ScaledCanvas("Outro Canvas", kBossCanvasOrder + 1);
  GameObject* root = canvas->gameObject();
  RectTransform* banner = Placed("Outro Banner", canvas->transform(), {0.5f, 0.5f}, {1280, 170}, {0, 120});
  Paint(banner, kBanner)->raycastTarget = false;
  Caption(Placed("Outro Title", banner->transform(), {0.5f, 1}, {1100, 60}, {0, -20})->gameObject(), title, 40);
  Caption(Placed("Outro Line", banner->transform(), {0.5f, 1}, {1100, 60}, {0, -90})->gameObject(), line, 20);
  root->SetActive(false);
  return root;
}

// Without a parent the part stands at the top of the scene and the local position is its world
// position.
GameObject* AddBossPart(const std::string& name, GameObject* parent, std::shared_ptr<Sprite> sprite, Vec3 local,
                        int order, std::function<void(int)> onDamage) {
  GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
  go->transform()->SetLocalPosition(local);
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->sortingOrder = order;
  // A part without a damage handler is decoration: it gets no collider and no hit reaction.
  if (!onDamage) return go;
  auto* box = go->AddComponent<BoxCollider2D>();
  // The hit box is 80 percent of the sprite's size, so a 2 by 1 sprite gets 1.6 by 0.8 and its
  // outer rim does not count as a hit. With no sprite, a unit square stands in and gives 0.8 by
  // 0.8.
  Vec3 size = renderer->sprite ? renderer->sprite->bounds().size() : Vec3{1, 1, 0};
  box->SetSize({size.x * 0.8f, size.y * 0.8f});
  auto* reaction = go->AddComponent<game::HitParticle>();
  // Lets explosions reach the damage handler as well as direct hits.
  reaction->reactOnExplosion = true;
  reaction->onHit += std::move(onDamage);
  return go;
}

// Registration comes first because the burn material is dereferenced right after. The caller gets
// a copy, so dissolving one boss leaves other users of the burn material alone.
std::shared_ptr<Material> BossDissolveMaterial() {
  RegisterPropEffects();
  return std::make_shared<Material>(*BurnMaterial());
}

// Pixels vanish in blotches as _Dissolve rises from 0 to 1.
constexpr const char* kFieldDissolveShader = R"(#pragma name Brellow/FieldDissolve
#pragma blend alpha
#pragma default _Color 1 1 1 1
#pragma default _Dissolve 0 0 0 0
#ifdef FRAGMENT
precision mediump float;
uniform sampler2D _MainTex;
uniform float _Dissolve;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
void main() {
  vec4 c = texture(_MainTex, v_uv) * v_color;
  if (noise(v_uv * 9.0) < _Dissolve * 1.05) discard;
  o_color = c;
}
#endif
)";

// The shader material is made once and copied for each caller, so each copy dissolves on its own.
// The noise stays between 0 and 1: at _Dissolve 0 no pixel lies below the threshold, and at 1 the
// threshold of 1.05 lies above them all, so nothing is left.
std::shared_ptr<Material> FieldDissolveMaterial() {
  static std::shared_ptr<Material> material = SpriteShaderMaterial("Brellow/FieldDissolve", kFieldDissolveShader);
  return std::make_shared<Material>(*material);
}

// The density is 32 pixels over the size, so the sprite is that many units wide: size 2 gives 16
// pixels a unit. The size must not be zero. The centre is 15.5, midway between pixels 15 and 16,
// which keeps the glow symmetric.
std::shared_ptr<Sprite> GlowSprite(Color color, float size) {
  constexpr int kPixels = 32;
  return PaintMapSprite(kPixels, kPixels, kPixels / size, [color](int px, int py) -> Color {
    float dx = px - 15.5f, dy = py - 15.5f, r = std::sqrt(dx * dx + dy * dy) / 16;
    if (r >= 1) return Color::clear();
    // Full strength out to 0.35 of the radius, then a squared fall to nothing at the rim: at 0.675
    // the ratio is 0.5 and the alpha a quarter.
    float core = r < 0.35f ? 1.0f : (1 - r) / 0.65f;
    return {color.r, color.g, color.b, color.a * core * core};
  });
}

// The first registration of a name wins. A later call with the same name but another colour or
// count gets the first look back, so each look needs its own name. The builder holds copies of
// both values because it outlives this call.
GameObject* BurstTemplate(const std::string& name, Color color, int count) {
  if (!Templates::Has(name))
    Templates::Register(name, [color, count](GameObject& root) {
      auto* particles = root.AddComponent<ParticleSystem>();
      particles->sortingOrder = 30;
      particles->main.loop = false;
      particles->main.duration = 0.6f;
      particles->main.startLifetime = MinMaxCurve(0.4f, 1.0f);
      particles->main.startSpeed = MinMaxCurve(2.0f, 6.0f);
      particles->main.startSize = MinMaxCurve(0.2f, 0.5f);
      // In world space the fragments keep flying from where they were thrown, even if the emitter
      // moves.
      particles->main.simulationSpace = ParticleSimulationSpace::World;
      particles->main.startColor = MinMaxGradient(color, color);
      particles->main.stopAction = ParticleStopAction::Destroy;
      // No steady stream: the particles come from the single burst at time zero, and the object
      // removes itself once they are gone.
      particles->emission.rateOverTime = 0.0f;
      particles->emission.bursts.push_back({0.0f, static_cast<float>(count), 1, 0.01f, 1.0f});
      AsSparks(particles);
    });
  return Templates::Get(name);
}

}  // namespace content
