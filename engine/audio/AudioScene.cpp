#include "engine/audio/AudioScene.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"

namespace engine {
namespace {

struct Registry {
  std::vector<AudioSource*> sources;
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
  if (std::find(Reg().sources.begin(), Reg().sources.end(), source) == Reg().sources.end())
    Reg().sources.push_back(source);
}

void AudioScene::Remove(AudioSource* source) { Erase(Reg().sources, source); }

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
  static std::vector<AudioSource*> sources;
  AudioEngine::voices().VoicedSources(voiced);
  sources = Reg().sources;
  for (AudioSource* s : sources) {
    if (s->voiceSource() != 0 && std::binary_search(voiced.begin(), voiced.end(), s->voiceSource())) s->Sync();
    if (s->FinishedOneShotObject() && !s->gameObject()->IsDestroyRequested()) Object::Destroy(s->gameObject());
  }
}

}  // namespace engine
