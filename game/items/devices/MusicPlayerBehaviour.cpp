/*
 * Sound reaches the audio source by two routes: a file in the music folder, loaded by
 * LoadAudioClip, or Base64 text, decoded by LoadAudioDataDirectly. A picked file is first copied
 * into that folder and then takes the file route. Both routes set the clip, mark the audio as
 * loaded and keep what a save needs, then play or switch off. Interact toggles playback, and
 * Update drives the pitch and the speaker's scale from the sound.
 */
#include "game/items/devices/MusicPlayerBehaviour.h"

#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Files.h"
#include "engine/io/Paths.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/platform/Platform.h"
#include "game/core/FileLimits.h"
#include "game/core/Utility.h"

namespace game {

namespace {
constexpr float kExplosionDelay = 2;

// The Base64 text of a sound at the file cap.
constexpr uint64_t kMaxAudioCodeChars = (FileLimits::kSoundBytes + 2) / 3 * 4;

// The music folder's file for a saved name, or why there is none.
engine::Result<std::string> FileInMusicFolder(const std::string& name) {
  // The backslash is tested separately because it separates folders on Windows but is an ordinary
  // character in file names elsewhere.
  if (name.empty() || !engine::Paths::IsPlainName(name) || name.find('\\') != std::string::npos)
    return engine::Result<std::string>::Fail(name + " is not a file of the game's music folder and was not loaded");
  return engine::Paths::ResolveInside(MusicPlayerBehaviour::MusicFolder(), name);
}
}  // namespace

std::string MusicPlayerBehaviour::MusicFolder() { return engine::Paths::persistentDataPath() + "/Music/"; }

void MusicPlayerBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &MusicPlayerBehaviour::Interact);
  t.Op("LoadMusic", &MusicPlayerBehaviour::LoadMusic);
  t.Op("SetPitch", &MusicPlayerBehaviour::SetPitch);
  t.Op("PlayMusic", &MusicPlayerBehaviour::PlayMusic);
  // Explosion is a coroutine, so the operation has to start it rather than merely call it; the
  // argument is ignored.
  t.ops["Explosion"] = [](engine::Component& c, const engine::OpArg&) {
    auto& player = static_cast<MusicPlayerBehaviour&>(c);
    player.StartCoroutine(player.Explosion());
  };
}

// The loading routines and Interact call this as well as Start, so they do not depend on Start
// having run. Looping is switched on only for a source found here.
void MusicPlayerBehaviour::EnsureAudioSource() {
  if (audioSource) return;
  audioSource = GetComponent<engine::AudioSource>();
  if (audioSource) audioSource->loop = true;
}

void MusicPlayerBehaviour::Start() {
  // The resting scale must be taken before Update first pumps the speaker, since each later scale
  // is computed from it.
  if (speakerTransform) initialScale = speakerTransform->localScale();
  EnsureAudioSource();
}

void MusicPlayerBehaviour::Update() {
  if (!isEnabled || !audioSource) return;
  if (!audioSource->isPlaying()) {
    // When the sound stops while the player is on, the speaker returns to rest instead of freezing
    // in mid-pump.
    if (speakerTransform) speakerTransform->SetLocalScale(initialScale);
    return;
  }
  if (parameterBehaviour) audioSource->SetPitch(parameterBehaviour->_float);
  audioSource->GetSpectrumData(spectrumData, 0, engine::FFTWindow::Blackman);
  float bass = std::accumulate(spectrumData.begin(), spectrumData.begin() + kBassBins, 0.0f) / kBassBins;
  // A mean bass of 0.1 with the multiplier 5 gives a factor of 1.5, and silence gives 1. It is
  // applied to initialScale, not the current scale, so it does not build up over frames.
  float a = bass * bassScaleMultiplier + 1;
  if (speakerTransform) speakerTransform->SetLocalScale(initialScale * a);
}

void MusicPlayerBehaviour::Interact(bool isJustLoaded) {
  EnsureAudioSource();
  isEnabled = !isEnabled;
  if (indicator) indicator->SetActive(isEnabled);
  // A just loaded sound was already started by LoadAudioClip, so only the switch and the indicator
  // change here.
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
  // A second request is dropped while the picker is in use.
  if (picker.isBusy()) return;
  engine::FilePickRequest request;
  // iOS names file kinds by uniform type identifiers, while the other platforms get a MIME
  // pattern.
  request.types = {engine::Platform::DeviceInfo().platform() == "iOS" ? "public.audio" : "audio/*"};
  engine::Ref<MusicPlayerBehaviour> self = this;
  picker.Pick(request, [self](std::vector<std::string> paths) {
    if (paths.empty()) {
      engine::Log::Info("Operation cancelled");
      return;
    }
    // The player may have been destroyed while the picker was open.
    if (self) self->AdoptPickedFile(paths.front());
  });
}

void MusicPlayerBehaviour::AdoptPickedFile(const std::string& picked) {
  auto size = engine::Files::Size(picked);
  if (!size) return engine::Log::Error("Error loading audio: " + size.error());
  // The size is checked before copying, so an oversized file never enters the music folder.
  if (*size > FileLimits::kSoundBytes)
    return engine::Log::Error("Error loading audio: " + picked + " is larger than the limit of " +
                              std::to_string(FileLimits::kSoundBytes) + " bytes");
  std::string name = engine::Paths::SanitizeFileName(std::filesystem::path(picked).filename().string());
  auto target = engine::Paths::ResolveInside(MusicFolder(), name);
  engine::Status copied = engine::Files::CreateDirectory(MusicFolder());
  // The player may pick a file that already lies in the music folder; copying it onto itself is
  // skipped.
  if (copied && target && std::filesystem::path(*target) != std::filesystem::path(picked))
    copied = engine::Files::Copy(picked, *target);
  if (!target || !copied) return engine::Log::Error("Error loading audio: " + (target ? copied.error() : target.error()));
  // Only the bare name is handed on, because LoadAudioClip refuses anything that looks like a
  // path.
  StartCoroutine(LoadAudioClip(name, true));
}

void MusicPlayerBehaviour::KeepSoundForSaves(const std::string& file) {
  // Cleared first, so that a failed read cannot leave the previous sound's data beside the new
  // file's name.
  currentAudioCode.clear();
  auto bytes = engine::Files::ReadBytes(file, FileLimits::kEmbeddedSoundBytes);
  if (bytes) currentAudioCode = engine::Base64::Encode(*bytes);
}

void MusicPlayerBehaviour::LoadClipDirectly(const std::string& path, bool play) {
  StartCoroutine(LoadAudioClip(path, play));
  if (!play) SwitchOff();
}

// The path is taken by value because the coroutine outlives the call, and a reference could dangle
// after the first wait.
engine::Routine MusicPlayerBehaviour::LoadAudioClip(std::string path, bool playImmediately) {
  auto file = FileInMusicFolder(path);
  if (!file) {
    engine::Log::Error("Error loading audio: " + file.error());
    co_return;
  }
  currentAudioPath = path;
  // The loader answers later on the main thread; the routine may be gone by then, so the
  // answer lands in a box both share.
  auto answer = std::make_shared<std::optional<engine::Result<engine::AudioClip::Ptr>>>();
  engine::AudioClip::LoadFile(
      *file, [answer](engine::Result<engine::AudioClip::Ptr> r) { *answer = std::move(r); }, FileLimits::kSoundBytes);
  engine::Ref<MusicPlayerBehaviour> self = this;
  auto answered = [answer] { return answer->has_value(); };
  co_await engine::wait::Until(answered);
  // The component may have been destroyed during the wait, so no member is touched before this
  // check.
  if (!self) co_return;
  engine::Result<engine::AudioClip::Ptr>& loaded = **answer;
  if (!loaded) {
    engine::Log::Error("Error loading audio: " + loaded.error());
    co_return;
  }
  EnsureAudioSource();
  if (audioSource) audioSource->clip = *loaded;
  isAudioLoaded = true;
  KeepSoundForSaves(*file);
  if (!playImmediately) co_return;
  PlayMusic();
  // Interact toggles, so it is called only when the player is off; calling it on a running player
  // would switch it off.
  if (!isEnabled) Interact(true);
}

engine::Routine MusicPlayerBehaviour::LoadAudioDataDirectly(std::string code, bool play) {
  engine::Ref<MusicPlayerBehaviour> self = this;
  co_await engine::wait::EndOfFrame();
  if (!self) co_return;
  // Base64 turns every 3 bytes, or part of them, into 4 characters, so 10 bytes make 16. Testing
  // the text's length rejects an oversized sound before memory is spent on decoding it.
  if (code.size() > kMaxAudioCodeChars) {
    engine::Log::Error("Error loading audio: the saved sound is larger than the limit of " +
                       std::to_string(FileLimits::kSoundBytes) + " bytes");
    co_return;
  }
  std::shared_ptr<engine::AudioClip> clip = Utility::LoadAudioFromBase64(code);
  // A sound that does not decode leaves the player without audio (the decoder logged why).
  if (!clip) co_return;
  EnsureAudioSource();
  if (audioSource) audioSource->clip = clip;
  // The text is kept as it came, so the next save can carry the sound without encoding it again.
  currentAudioCode = code;
  isAudioLoaded = true;
  if (!play) {
    SwitchOff();
    co_return;
  }
  // The flag is set outright instead of toggled, so a player that was already on stays on.
  isEnabled = true;
  if (indicator) indicator->SetActive(true);
  if (audioSource) audioSource->Play();
}

void MusicPlayerBehaviour::PlayMusic() {
  if (isAudioLoaded && audioSource && !audioSource->isPlaying()) audioSource->Play();
}

// While the music plays with a parameter attached, the next Update replaces this value with the
// parameter's.
void MusicPlayerBehaviour::SetPitch(float value) {
  if (audioSource) audioSource->SetPitch(value);
}

engine::Routine MusicPlayerBehaviour::Explosion() {
  co_await engine::wait::Seconds(kExplosionDelay);
  // The position is read before the object is destroyed, and the effect is then created there on
  // its own.
  engine::Vec3 at = speakerTransform ? speakerTransform->position() : transform()->position();
  engine::Object::Destroy(gameObject());
  if (explosionEffect) engine::Instantiate(explosionEffect.get(), at, engine::Quaternion::identity());
}

}  // namespace game
