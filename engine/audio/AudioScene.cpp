/*
 * Keeps the lists of enabled sources and listeners and runs a pass over them from the render hook.
 * Components register on enable, which installs the hook the first time; Sync then sends the
 * listener's position, refreshes voiced sources through bySlot, and destroys objects whose
 * one-shot sound has ended. The registry holds plain pointers, so a component must be removed
 * before it dies.
 */
#include "engine/audio/AudioScene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace engine {
namespace {

struct Registry {
  std::vector<AudioSource*> sources;
  // Of those, the ones with a mixer record, by record, and the ones whose object goes
  // when their sound ends: a frame looks only at these, not at every silent prop.
  std::unordered_map<VoiceMixer::SourceId, AudioSource*> bySlot;
  std::vector<AudioSource*> oneShots;
  std::vector<AudioListener*> listeners;
  bool hooked = false;
};

Registry& Reg() {
  static Registry r;
  return r;
}

template <typename T>
void Erase(std::vector<T*>& list, T* item) {
  std::erase(list, item);
}

}  // namespace

void AudioScene::InstallHook() {
  if (Reg().hooked) return;
  Reg().hooked = true;
  Runtime::Get().onRender += [] { Sync(); };
}

void AudioScene::Add(AudioSource* source) {
  InstallHook();
  if (std::find(Reg().sources.begin(), Reg().sources.end(), source) != Reg().sources.end()) return;
  Reg().sources.push_back(source);
  // A source enabled again may still have its record from before, so it is mapped here as well as
  // on the record's creation.
  SlotMade(source);
  if (source->destroysWhenDone()) MarkOneShot(source);
}

void AudioScene::Remove(AudioSource* source) {
  Erase(Reg().sources, source);
  Erase(Reg().oneShots, source);
  auto it = Reg().bySlot.find(source->voiceSource());
  // The entry goes only if it still points to this source.
  if (it != Reg().bySlot.end() && it->second == source) Reg().bySlot.erase(it);
}

void AudioScene::SlotMade(AudioSource* source) {
  if (source->voiceSource() != 0) Reg().bySlot[source->voiceSource()] = source;
}

void AudioScene::MarkOneShot(AudioSource* source) {
  if (std::find(Reg().oneShots.begin(), Reg().oneShots.end(), source) == Reg().oneShots.end())
    Reg().oneShots.push_back(source);
}

void AudioScene::Add(AudioListener* listener) {
  InstallHook();
  if (std::find(Reg().listeners.begin(), Reg().listeners.end(), listener) == Reg().listeners.end())
    Reg().listeners.push_back(listener);
}

void AudioScene::Remove(AudioListener* listener) { Erase(Reg().listeners, listener); }

AudioListener* AudioScene::listener() { return Reg().listeners.empty() ? nullptr : Reg().listeners.front(); }

void AudioScene::Sync() {
  AudioListener* l = listener();
  AudioEngine::voices().SetListener(l ? std::optional<Vec3>(l->transform()->position()) : std::nullopt);
  // Kept between frames, so a frame allocates nothing; most sources are silent.
  static std::vector<VoiceMixer::SourceId> voiced;
  static std::vector<AudioSource*> due;
  AudioEngine::voices().VoicedSources(voiced);
  due.clear();
  // Records that no enabled source is mapped to are skipped.
  for (VoiceMixer::SourceId id : voiced)
    if (auto it = Reg().bySlot.find(id); it != Reg().bySlot.end()) due.push_back(it->second);
  for (AudioSource* s : due) s->Sync();
  // A copy is walked because destroying an object can lead to Remove, which changes the list.
  due = Reg().oneShots;
  // An object already asked to go may still be listed, so it is not asked twice.
  for (AudioSource* s : due)
    if (s->FinishedOneShotObject() && !s->gameObject()->IsDestroyRequested()) Object::Destroy(s->gameObject());
}

}  // namespace engine
