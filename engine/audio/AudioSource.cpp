/*
 * Turns a component's fields into calls on the mixer's voices, addressed by a record id that
 * EnsureSlot creates on the first play or signal query. The setters store a checked value and call
 * Sync, which sends all settings together; public fields such as loop and mute go along with the
 * next Sync. Before the record exists, settings just wait in the component, and Stop, Pause and
 * SetTime do nothing. The record outlasts disabling and is released in OnDestroy.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioScene.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"

namespace engine {

void AudioSource::SetVolume(float v) {
  settings_.volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : settings_.volume;
  Sync();
}

void AudioSource::SetPitch(float p) {
  // A negative pitch plays backwards, as callers that spawn sounds expect.
  if (!std::isfinite(p)) {
    Log::Warning("AudioSource: pitch " + std::to_string(p) + " refused; it stays " + std::to_string(settings_.pitch));
    return;
  }
  settings_.pitch = p;
  Sync();
}

void AudioSource::SetSpatialBlend(float blend) {
  settings_.spatialBlend = std::isfinite(blend) ? std::clamp(blend, 0.0f, 1.0f) : settings_.spatialBlend;
  Sync();
}

void AudioSource::SetMinDistance(float d) {
  if (!std::isfinite(d)) return;
  settings_.minDistance = std::max(d, 0.0f);
  // Raising the minimum to 10 with a maximum of 5 makes both 10, so the range does not invert.
  settings_.maxDistance = std::max(settings_.maxDistance, settings_.minDistance);
  Sync();
}

void AudioSource::SetMaxDistance(float d) {
  if (!std::isfinite(d)) return;
  settings_.maxDistance = std::max(d, settings_.minDistance);
  Sync();
}

SourceSettings AudioSource::CurrentSettings() const {
  SourceSettings s = settings_;
  s.loop = loop;
  s.mute = mute;
  s.group = outputAudioMixerGroup;
  s.rolloff = rolloffMode;
  if (Transform* t = transform()) s.position = t->position();
  return s;
}

VoiceMixer::SourceId AudioSource::EnsureSlot() {
  if (slot_.id != 0) return slot_.id;
  slot_.id = AudioEngine::voices().AddSource(CurrentSettings());
  // A disabled source is not mapped here; AudioScene::Add does it on enable.
  if (slot_.inScene) AudioScene::SlotMade(this);
  return slot_.id;
}

void AudioSource::Sync() {
  if (slot_.id != 0) AudioEngine::voices().Configure(slot_.id, CurrentSettings());
}

void AudioSource::Play() {
  if (!clip) return;
  VoiceMixer::SourceId id = EnsureSlot();
  // An existing record may hold older values of the public fields, so the current ones are sent
  // before the sound starts.
  Sync();
  AudioEngine::voices().Play(id, clip);
}

void AudioSource::PlayOneShot(const AudioClip::Ptr& oneShot, float volumeScale) {
  if (!oneShot) return;
  VoiceMixer::SourceId id = EnsureSlot();
  Sync();
  // A non-finite scale plays at 1 and a negative one at 0; no upper limit is applied here.
  AudioEngine::voices().PlayOneShot(id, oneShot, std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 1.0f);
}

void AudioSource::Stop() {
  if (slot_.id != 0) AudioEngine::voices().Stop(slot_.id);
}

void AudioSource::Pause() {
  if (slot_.id != 0) AudioEngine::voices().SetPaused(slot_.id, true);
}

void AudioSource::UnPause() {
  if (slot_.id != 0) AudioEngine::voices().SetPaused(slot_.id, false);
}

bool AudioSource::isPlaying() const { return slot_.id != 0 && AudioEngine::voices().IsPlaying(slot_.id); }

float AudioSource::time() const {
  return slot_.id != 0 ? static_cast<float>(AudioEngine::voices().Time(slot_.id)) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (slot_.id != 0) AudioEngine::voices().SetTime(slot_.id, seconds);
}

void AudioSource::GetSpectrumData(std::span<float> bins, int channel, FFTWindow window) {
  // Creates the record if needed, so a source can be listened to before it first plays.
  VoiceMixer::SourceId id = EnsureSlot();
  Spectrum::FromLatest(bins, window, [id, channel](std::span<float> s) { AudioEngine::voices().ReadSource(id, channel, s); });
}

void AudioSource::GetOutputData(std::span<float> samples, int channel) {
  AudioEngine::voices().ReadSource(EnsureSlot(), channel, samples);
}

AudioSource* AudioSource::PlayClipAtPoint(const AudioClip::Ptr& clip, Vec3 position, float volume) {
  if (!clip) return nullptr;
  GameObject* go = GameObject::Create("One shot audio");
  go->transform()->SetPosition(position);
  auto* source = go->AddComponent<AudioSource>();
  source->clip = clip;
  source->SetSpatialBlend(1.0f);
  source->SetVolume(volume);
  source->destroyWhenDone_ = true;
  // If OnEnable already ran inside AddComponent, the scene saw the flag unset and needs telling;
  // if not, AudioScene::Add reads the flag later.
  if (source->slot_.inScene) AudioScene::MarkOneShot(source);
  source->Play();
  return source;
}

bool AudioSource::FinishedOneShotObject() const {
  // A source without a record does not count as finished, nor does a paused one.
  return destroyWhenDone_ && slot_.id != 0 && !AudioEngine::voices().IsPlaying(slot_.id) &&
         !AudioEngine::voices().IsPaused(slot_.id);
}

void AudioSource::OnEnable() {
  // Set before Play, so that a record made there is mapped in the scene.
  slot_.inScene = true;
  AudioScene::Add(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  AudioScene::Remove(this);
  slot_.inScene = false;
}

void AudioSource::OnDestroy() {
  // Must come before the id is cleared, since Remove uses it to find the bySlot entry.
  if (slot_.inScene) AudioScene::Remove(this);
  slot_.inScene = false;
  if (slot_.id != 0) AudioEngine::voices().RemoveSource(slot_.id);
  slot_.id = 0;
}

}  // namespace engine
