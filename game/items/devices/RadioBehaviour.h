#pragma once
#include <array>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/LineRenderer.h"

namespace game {

// A radio that plays its template's tracks in a shuffled order, each after a short tape
// sound, with its speaker pumping to the bass and a jumping equaliser line.
class RadioBehaviour : public engine::Behaviour {
 public:
  static constexpr int kSpectrumBins = 64;
  static constexpr int kBassBins = 10;

  bool isEnabled = false;
  bool wasPlaying = false;
  engine::Ref<engine::AudioSource> aud;
  std::vector<engine::AudioClip::Ptr> sounds;
  engine::AudioClip::Ptr tapeSound;
  engine::Ref<engine::GameObject> indicator;
  std::vector<engine::AudioClip::Ptr> playlist;
  int currentTrackIndex = 0;
  engine::Coroutine playbackCoroutine;

  engine::Ref<engine::Transform> speakerTransform;
  float bassScaleMultiplier = 5;
  engine::Vec3 initialScale = engine::Vec3::one();
  std::array<float, kSpectrumBins> spectrumData{};

  engine::Ref<engine::LineRenderer> eqLineRenderer;
  int eqBars = 16;
  float amplitudeMultiplier = 10;
  float lineWidth = 0.02f;
  float returnSpeed = 5;
  float minEqBarHeight = 0.1f;
  float maxEqBarHeight = 1.5f;
  std::vector<engine::Vec3> eqPoints;
  std::vector<engine::Vec3> inactiveState;
  std::vector<float> smoothedValues;
  engine::Vec3 pointA;
  engine::Vec3 pointB;

  static void Reflect(engine::ComponentType& t);

  void Interact();
  void GeneratePlaylist();
  void ShufflePlaylist();
  void SetAudioSource();
  engine::Routine TrackPlaybackLoop();
  engine::Routine PlayWithTapeSound();

  // Whether the equaliser line was usable at creation.
  bool hasEqualiser() const { return hasEqualiser_; }

  void Awake() override;
  void Update() override;

 private:
  void SetUpEqualiser();
  void UpdateBars(bool playing);

  bool hasEqualiser_ = false;
};

}  // namespace game
