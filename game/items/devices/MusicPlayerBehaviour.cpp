#include "game/items/devices/MusicPlayerBehaviour.h"

#include <memory>
#include <numeric>
#include <optional>

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/platform/Platform.h"
#include "game/core/Utility.h"

namespace game {

namespace {
constexpr float kExplosionDelay = 2;
}

void MusicPlayerBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &MusicPlayerBehaviour::Interact);
  t.Op("LoadMusic", &MusicPlayerBehaviour::LoadMusic);
  t.Op("SetPitch", &MusicPlayerBehaviour::SetPitch);
  t.Op("PlayMusic", &MusicPlayerBehaviour::PlayMusic);
  t.ops["Explosion"] = [](engine::Component& c, const engine::OpArg&) {
    auto& player = static_cast<MusicPlayerBehaviour&>(c);
    player.StartCoroutine(player.Explosion());
  };
}

void MusicPlayerBehaviour::EnsureAudioSource() {
  if (audioSource) return;
  audioSource = GetComponent<engine::AudioSource>();
  if (audioSource) audioSource->loop = true;
}

void MusicPlayerBehaviour::Start() {
  if (speakerTransform) initialScale = speakerTransform->localScale();
  EnsureAudioSource();
}

void MusicPlayerBehaviour::Update() {
  if (!isEnabled || !audioSource) return;
  if (!audioSource->isPlaying()) {
    if (speakerTransform) speakerTransform->SetLocalScale(initialScale);
    return;
  }
  if (parameterBehaviour) audioSource->SetPitch(parameterBehaviour->_float);
  audioSource->GetSpectrumData(spectrumData, 0, engine::FFTWindow::Blackman);
  float bass = std::accumulate(spectrumData.begin(), spectrumData.begin() + kBassBins, 0.0f) / kBassBins;
  float a = bass * bassScaleMultiplier + 1;
  if (speakerTransform) speakerTransform->SetLocalScale(initialScale * a);
}

void MusicPlayerBehaviour::Interact(bool isJustLoaded) {
  EnsureAudioSource();
  isEnabled = !isEnabled;
  if (indicator) indicator->SetActive(isEnabled);
  if (!isAudioLoaded || isJustLoaded || !audioSource) return;
  if (isEnabled) audioSource->Play();
  else audioSource->Pause();
}

void MusicPlayerBehaviour::SwitchOff() {
  isEnabled = false;
  if (indicator) indicator->SetActive(false);
}

void MusicPlayerBehaviour::LoadMusic() {
  engine::IFilePicker& picker = engine::Platform::FilePicker();
  if (picker.isBusy()) return;
  engine::FilePickRequest request;
  request.types = {engine::Platform::DeviceInfo().platform() == "iOS" ? "public.audio" : "audio/*"};
  engine::Ref<MusicPlayerBehaviour> self = this;
  picker.Pick(request, [self](std::vector<std::string> paths) {
    if (paths.empty()) {
      engine::Log::Info("Operation cancelled");
      return;
    }
    if (self) self->StartCoroutine(self->LoadAudioClip(paths.front(), true));
  });
}

void MusicPlayerBehaviour::LoadClipDirectly(const std::string& path, bool play) {
  StartCoroutine(LoadAudioClip(path, play));
  if (!play) SwitchOff();
}

engine::Routine MusicPlayerBehaviour::LoadAudioClip(std::string path, bool playImmediately) {
  currentAudioPath = path;
  // The loader answers later on the main thread; the routine may be gone by then, so the
  // answer lands in a box both share.
  auto answer = std::make_shared<std::optional<engine::Result<engine::AudioClip::Ptr>>>();
  engine::AudioClip::LoadFile(path, [answer](engine::Result<engine::AudioClip::Ptr> r) { *answer = std::move(r); });
  engine::Ref<MusicPlayerBehaviour> self = this;
  co_await engine::wait::Until([answer] { return answer->has_value(); });
  if (!self) co_return;
  engine::Result<engine::AudioClip::Ptr>& loaded = **answer;
  if (!loaded) {
    engine::Log::Error("Error loading audio: " + loaded.error());
    co_return;
  }
  EnsureAudioSource();
  if (audioSource) audioSource->clip = *loaded;
  isAudioLoaded = true;
  if (!playImmediately) co_return;
  PlayMusic();
  if (!isEnabled) Interact(true);
}

engine::Routine MusicPlayerBehaviour::LoadAudioDataDirectly(std::string code, bool play) {
  engine::Ref<MusicPlayerBehaviour> self = this;
  co_await engine::wait::EndOfFrame();
  if (!self) co_return;
  std::shared_ptr<engine::AudioClip> clip = Utility::LoadAudioFromBase64(code);
  // A sound that does not decode leaves the player without audio (the decoder logged why).
  if (!clip) co_return;
  EnsureAudioSource();
  if (audioSource) audioSource->clip = clip;
  currentAudioCode = code;
  isAudioLoaded = true;
  if (!play) {
    SwitchOff();
    co_return;
  }
  isEnabled = true;
  if (indicator) indicator->SetActive(true);
  if (audioSource) audioSource->Play();
}

void MusicPlayerBehaviour::PlayMusic() {
  if (isAudioLoaded && audioSource && !audioSource->isPlaying()) audioSource->Play();
}

void MusicPlayerBehaviour::SetPitch(float value) {
  if (audioSource) audioSource->SetPitch(value);
}

engine::Routine MusicPlayerBehaviour::Explosion() {
  co_await engine::wait::Seconds(kExplosionDelay);
  engine::Vec3 at = speakerTransform ? speakerTransform->position() : transform()->position();
  engine::Object::Destroy(gameObject());
  if (explosionEffect) engine::Instantiate(explosionEffect.get(), at, engine::Quaternion::identity());
}

}  // namespace game
