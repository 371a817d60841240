#include "content/scenes/SandboxEffects.h"

#include "content/catalogue/ParticleLooks.h"
#include "content/sounds/ImpactSynth.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Tonemapping.h"
#include "engine/render/Vignette.h"
#include "engine/render/Volume.h"
#include "engine/render/VolumeProfile.h"
#include "game/core/EnviromentSettings.h"
#include "game/core/StunManager.h"
#include "game/items/devices/SnowParticleBehaviour.h"

using namespace engine;

namespace content {

namespace {
constexpr float kStunVignetteSmoothness = 0.5f;
// The weather falls from above the view over a band wider than the widest zoom.
constexpr float kWeatherWidth = 60.0f;
constexpr float kWeatherHeight = 12.0f;
constexpr int kWeatherOrder = 40;

AudioClip::Ptr StunBeep() {
  static AudioClip::Ptr clip = ImpactSynth::Render("Stun Beep", {{{3100, 0.25f, 10.0f}}, 0, 0.01f, 0, 0.5f}, 31);
  return clip;
}

Volume* AddPostProcessingVolume() {
  auto* volume = GameObject::Create(kPostProcessingVolume)->AddComponent<Volume>();
  VolumeProfile* profile = volume->profile();
  // The options switch tone mapping on; until then it is left to the camera.
  profile->Add<Tonemapping>()->active = false;
  auto* vignette = profile->Add<Vignette>();
  vignette->intensity.Override(0.0f);
  vignette->smoothness.Override(kStunVignetteSmoothness);
  return volume;
}

ParticleSystem* Weather(GameObject& camera, const char* name, float speed, float size, float lifetime, float rate,
                        Color color) {
  GameObject* object = GameObject::Create(name, camera.transform());
  object->transform()->SetLocalPosition({0, kWeatherHeight, 10});
  auto* particles = object->AddComponent<ParticleSystem>();
  particles->main.startSpeed = speed;
  particles->main.startSize = size;
  particles->main.startLifetime = lifetime;
  particles->main.startColor = MinMaxGradient(color);
  particles->main.simulationSpace = ParticleSimulationSpace::World;
  particles->main.maxParticles = 3000;
  particles->emission.rateOverTime = rate;
  particles->shape.shapeType = ParticleShapeType::Box;
  particles->shape.scale = {kWeatherWidth, 0.1f, 1};
  // Emitting along the system's up axis; turned over, it falls.
  particles->shape.rotation = 180.0f;
  particles->sortingOrder = kWeatherOrder;
  object->SetActive(false);
  return AsDrops(particles);
}
}  // namespace

void AddScreenEffects() {
  Volume* volume = AddPostProcessingVolume();
  GameObject* stun = GameObject::Create("Stun");
  stun->SetActive(false);
  auto* manager = stun->AddComponent<game::StunManager>();
  manager->volume = volume;
  manager->beepClip = StunBeep();
  stun->SetActive(true);
}

void AddWeather(GameObject& camera, game::EnviromentSettings& environment) {
  ParticleSystem* snow = Weather(camera, "Snow", 1.2f, 0.08f, 14, 160, {0.97f, 0.98f, 1.0f, 0.95f});
  // Snow falls slowly from far above, so a zoomed-out view needs a wider cloud to stay full.
  auto* widening = snow->gameObject()->AddComponent<game::SnowParticleBehaviour>();
  widening->camera = camera.GetComponent<Camera>();
  widening->snowParticle = snow;
  environment.snow = snow->gameObject();
  environment.rain = Weather(camera, "Rain", 14, 0.04f, 1.6f, 500, {0.65f, 0.75f, 0.9f, 0.7f})->gameObject();
}

}  // namespace content
