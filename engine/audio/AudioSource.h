#pragma once
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SourceSettings.h"
#include "engine/audio/Spectrum.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"

namespace engine {

class AudioMixerGroup;

// A place sounds play from: one main clip (Play) and any number of overlapping one-shots.
// Flat by default; with spatialBlend 1 its loudness follows the distance to the listener.
// Settings reach the mixer at once when set through the setters, and every frame with
// the object's position.
class AudioSource : public Behaviour {
 public:
  AudioClip::Ptr clip;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  AudioMixerGroup* outputAudioMixerGroup = nullptr;  // null plays on the master group
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  // Kept for templates that set it; sounds never shift with speed here.
  float dopplerLevel = 1.0f;

  float volume() const { return settings_.volume; }
  void SetVolume(float v);  // clamped to [0, 1]
  float pitch() const { return settings_.pitch; }
  // 0 holds the sound silently in place; a negative one plays backwards; a non-finite
  // pitch is refused.
  void SetPitch(float p);
  float spatialBlend() const { return settings_.spatialBlend; }
  void SetSpatialBlend(float blend);  // clamped to [0, 1]
  float minDistance() const { return settings_.minDistance; }
  void SetMinDistance(float d);  // at least 0; pushes maxDistance up to stay above it
  float maxDistance() const { return settings_.maxDistance; }
  void SetMaxDistance(float d);  // kept above minDistance

  void Play();
  void PlayOneShot(const AudioClip::Ptr& oneShot, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  // Position of the main clip in seconds.
  float time() const;
  void SetTime(float seconds);

  // Spectrum (bins.size() a power of two from 64 to 8192) and waveform of this source's
  // own signal, before distance and groups. The first call starts listening and reads
  // silence.
  void GetSpectrumData(std::span<float> bins, int channel, FFTWindow window);
  void GetOutputData(std::span<float> samples, int channel);

  // Plays a clip once, fully positional, from a temporary object that removes itself when
  // the sound has ended. Returns that object's source (null without a clip).
  static AudioSource* PlayClipAtPoint(const AudioClip::Ptr& clip, Vec3 position, float volume = 1.0f);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Sends settings and position to the mixer; the frame hook calls it for every source
  // that has a voice (a sound starting sends them first).
  void Sync();
  // The mixer's record of this source; 0 before it first plays.
  VoiceMixer::SourceId voiceSource() const { return slot_.id; }
  // True once a sound it played at a point has ended, so its object can go.
  bool FinishedOneShotObject() const;
  bool destroysWhenDone() const { return destroyWhenDone_; }

 private:
  // The mixer's record of this source, made on first use. Copies (templates, clones)
  // start without one, since two components must never share a record.
  struct Slot {
    VoiceMixer::SourceId id = 0;
    bool inScene = false;  // between OnEnable and OnDisable, listed by the audio scene
    Slot() = default;
    Slot(const Slot&) {}
    Slot& operator=(const Slot&) { return *this; }
  };
  VoiceMixer::SourceId EnsureSlot();
  SourceSettings CurrentSettings() const;

  SourceSettings settings_;
  Slot slot_;
  bool destroyWhenDone_ = false;
};

}  // namespace engine
