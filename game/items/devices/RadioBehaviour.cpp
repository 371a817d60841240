/*
 * Runs a radio that is toggled by Interact, which starts or stops TrackPlaybackLoop; the loop
 * keeps calling PlayWithTapeSound and waits out the clip it leaves in aud. Update works apart from
 * that loop and moves the speaker and the equaliser points by the spectrum of what aud is playing.
 * Both movements are offsets from rest values that Awake records, so those must be in place first.
 * currentTrackIndex walks the shuffled playlist and returns to zero with each reshuffle.
 */
#include "game/items/devices/RadioBehaviour.h"

#include <algorithm>
#include <numeric>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"

namespace game {

namespace {
// How many bars jump in one frame, and how fast a jumping bar rises.
constexpr int kMinJumpingBars = 2;
constexpr int kMaxJumpingBars = 4;
constexpr float kRiseSpeed = 3;
// A jumping bar aims at a random share of the bass level.
constexpr float kLowTargetShare = 0.3f;
constexpr float kHighTargetShare = 1.2f;
}  // namespace

void RadioBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &RadioBehaviour::Interact); }

void RadioBehaviour::Awake() {
  if (speakerTransform) initialScale = speakerTransform->localScale();
  if (eqLineRenderer) SetUpEqualiser();
  GeneratePlaylist();
}

void RadioBehaviour::SetUpEqualiser() {
  eqLineRenderer->widthCurve = engine::AnimationCurve::Constant(0, 1, lineWidth);
  eqLineRenderer->widthMultiplier = 1;
  // Returning here leaves hasEqualiser_ false, which makes Update skip the speaker's pumping as
  // well as the bars.
  if (eqLineRenderer->positionCount() < 2 || eqBars < 1) {
    engine::Log::Warning("RadioBehaviour: у линии эквалайзера должно быть не меньше двух точек");
    return;
  }
  pointA = eqLineRenderer->GetPosition(0);
  pointB = eqLineRenderer->GetPosition(1);
  size_t bars = static_cast<size_t>(eqBars);
  eqPoints.assign(bars, {});
  inactiveState.assign(bars, {});
  smoothedValues.assign(bars, 0);
  for (size_t j = 0; j < bars; ++j) {
    // Spreads the bars evenly from 0 to 1: of 16 bars, bar 3 gets 3 / 15 = 0.2. A single bar takes
    // 0, which avoids dividing by zero.
    float t = eqBars > 1 ? std::clamp(static_cast<float>(j) / static_cast<float>(eqBars - 1), 0.0f, 1.0f) : 0;
    inactiveState[j] = {pointA.x + t * (pointB.x - pointA.x), pointA.y, 0};
    eqPoints[j] = inactiveState[j];
  }
  // The line is resized only now, after its first two points have been read as the ends of the
  // row.
  eqLineRenderer->SetPositionCount(eqBars);
  eqLineRenderer->SetPositions(eqPoints);
  hasEqualiser_ = true;
}

void RadioBehaviour::GeneratePlaylist() {
  playlist = sounds;
  ShufflePlaylist();
  currentTrackIndex = 0;
}

void RadioBehaviour::ShufflePlaylist() {
  int count = static_cast<int>(playlist.size());
  for (int i = 0; i < count; ++i) {
    // A Fisher-Yates shuffle: each slot swaps with itself or a later one. The upper bound has to
    // be exclusive, since count is not a valid index.
    int j = engine::Random::Range(i, count);
    std::swap(playlist[static_cast<size_t>(i)], playlist[static_cast<size_t>(j)]);
  }
}

void RadioBehaviour::SetAudioSource() {
  aud = GetComponent<engine::AudioSource>();
  if (aud) aud->loop = false;
}

void RadioBehaviour::Interact() {
  if (!aud) SetAudioSource();
  isEnabled = !isEnabled;
  if (!isEnabled) {
    // Read before Stop, which would make the answer false.
    wasPlaying = aud && aud->isPlaying();
    if (aud) aud->Stop();
    if (playbackCoroutine) StopCoroutine(playbackCoroutine);
    playbackCoroutine = {};
  } else {
    // If a sound was cut off by switching off, the radio goes on at currentTrackIndex in the same
    // order; otherwise it starts a new shuffle.
    if (!wasPlaying) {
      ShufflePlaylist();
      currentTrackIndex = 0;
    }
    // Two loops at once would both set clips on the same source.
    if (playbackCoroutine) StopCoroutine(playbackCoroutine);
    playbackCoroutine = StartCoroutine(TrackPlaybackLoop());
  }
  if (indicator) indicator->SetActive(isEnabled);
}

engine::Routine RadioBehaviour::TrackPlaybackLoop() {
  while (isEnabled) {
    co_await PlayWithTapeSound();
    // A radio without tracks or a tape sound has nothing to wait for; one frame keeps
    // the loop from spinning within the frame.
    if (aud && aud->clip) co_await engine::wait::Seconds(aud->clip->length());
    else co_await engine::wait::NextFrame();
  }
}

engine::Routine RadioBehaviour::PlayWithTapeSound() {
  if (!aud) co_return;
  if (tapeSound) {
    aud->clip = tapeSound;
    aud->Play();
    // The track replaces the clip on the same source, so the tape sound has to run out first.
    co_await engine::wait::Seconds(tapeSound->length());
  }
  if (currentTrackIndex < static_cast<int>(playlist.size())) {
    aud->clip = playlist[static_cast<size_t>(currentTrackIndex)];
    aud->Play();
    ++currentTrackIndex;
  } else {
    // The round after the last track starts no track; it only reshuffles, and the next round
    // begins at slot 0.
    ShufflePlaylist();
    currentTrackIndex = 0;
  }
}

void RadioBehaviour::Update() {
  if (!hasEqualiser_ || !speakerTransform) return;
  UpdateBars(isEnabled && aud && aud->isPlaying());
  eqLineRenderer->SetPositions(eqPoints);
}

void RadioBehaviour::UpdateBars(bool playing) {
  float dt = engine::Time::deltaTime();
  // The share of the remaining height lost this frame: speed 5 at 0.02 s gives 0.1. The clamp
  // keeps a long frame from overshooting zero.
  float fall = std::clamp(returnSpeed * dt, 0.0f, 1.0f);
  size_t bars = smoothedValues.size();
  std::vector<bool> jumping(bars, false);
  float level = 0;
  if (playing) {
    aud->GetSpectrumData(spectrumData, 0, engine::FFTWindow::Blackman);
    float bass = std::accumulate(spectrumData.begin(), spectrumData.begin() + kBassBins, 0.0f) / kBassBins;
    // With the default multipliers a bass of 0.1 scales the speaker to 0.1 * 5 + 1 = 1.5 times its
    // rest size and gives the bars a level of 1.
    speakerTransform->SetLocalScale(initialScale * (bass * bassScaleMultiplier + 1));
    level = bass * amplitudeMultiplier;
    // k distinct bars by a partial shuffle of the bar indices.
    int k = std::min(engine::Random::RangeInclusive(kMinJumpingBars, kMaxJumpingBars), static_cast<int>(bars));
    std::vector<int> order(bars);
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < k; ++i) {
      // Drawing from i upwards leaves out the bars already chosen, so none is picked twice.
      int j = engine::Random::Range(i, static_cast<int>(bars));
      std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(j)]);
      jumping[static_cast<size_t>(order[static_cast<size_t>(i)])] = true;
    }
  } else {
    speakerTransform->SetLocalScale(initialScale);
  }
  float rise = std::clamp(kRiseSpeed * dt, 0.0f, 1.0f);
  for (size_t i = 0; i < bars; ++i) {
    float& v = smoothedValues[i];
    if (jumping[i]) {
      // A level of 1 draws a target from 0.3 to 1.2; quiet targets are raised to minEqBarHeight
      // and loud ones cut at maxEqBarHeight.
      float target = std::clamp(engine::Random::Range(kLowTargetShare * level, kHighTargetShare * level), minEqBarHeight,
                                maxEqBarHeight);
      v += (target - v) * rise;
    } else {
      // Bars that don't jump sink towards zero, which is also how the line settles once the sound
      // stops.
      v += (0 - v) * fall;
    }
    eqPoints[i] = {inactiveState[i].x, inactiveState[i].y + v, 0};
  }
}

}  // namespace game
