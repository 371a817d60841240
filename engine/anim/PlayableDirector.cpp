/*
 * Moves a timeline's clock and evaluates the tracks at the resulting time. Play, Pause, Resume and
 * Stop switch the state, and Update advances the clock only while the state is Playing and the
 * mode is not Manual. Tracks may destroy the director while they run, so Evaluate and Update hold
 * a Ref to it and test that before going on.
 */
#include "engine/anim/PlayableDirector.h"

#include <cmath>
#include <exception>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"

namespace engine {

void PlayableDirector::Play() {
  if (!playableAsset) {
    Log::Warning("PlayableDirector on \"" + (gameObject() ? gameObject()->name : std::string()) +
                 "\" has no timeline to play");
    return;
  }
  state_ = PlayState::Playing;
  // -1 marks a start outside a frame, after which the next Update already advances the clock.
  startedFrame_ = Runtime::Get().inFrame() ? Time::frameCount() : -1;
  Evaluate();
  played(this);
}

void PlayableDirector::Pause() {
  if (state_ != PlayState::Playing) return;
  state_ = PlayState::Paused;
  paused(this);
}

void PlayableDirector::Resume() {
  if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void PlayableDirector::Stop() {
  // Read before the reset, so stopping twice sends the event once, although OnStop reaches the
  // tracks both times.
  bool wasRunning = state_ != PlayState::Stopped;
  state_ = PlayState::Stopped;
  time_ = 0.0;
  if (playableAsset)
    for (auto& track : playableAsset->tracks)
      if (track) track->OnStop(GetGenericBinding(track.get()));
  if (wasRunning) stopped(this);
}

void PlayableDirector::SetTime(double t) { time_ = std::isfinite(t) && t > 0.0 ? t : 0.0; }

void PlayableDirector::Evaluate() {
  if (!playableAsset) return;
  Ref<PlayableDirector> self(this);
  auto tracks = playableAsset->tracks;  // a track may change the asset while it runs
  for (auto& track : tracks) {
    if (!track || track->muted) continue;
    // An exception ends only this track's turn; the tracks after it still run.
    try {
      track->Evaluate(GetGenericBinding(track.get()), track->Inputs(time_), time_);
    } catch (const std::exception& e) {
      Log::Exception(e, "timeline track \"" + track->name + "\"");
    }
    if (!self) return;
  }
}

void PlayableDirector::SetGenericBinding(const TimelineTrack* track, Object* binding) {
  bindings_[track] = Ref<Object>(binding);
}

Object* PlayableDirector::GetGenericBinding(const TimelineTrack* track) const {
  auto it = bindings_.find(track);
  return it == bindings_.end() ? nullptr : it->second.get();
}

void PlayableDirector::Start() {
  if (playOnAwake && state_ == PlayState::Stopped && playableAsset) Play();
}

void PlayableDirector::Update() {
  if (state_ != PlayState::Playing || timeUpdateMode == DirectorUpdateMode::Manual) return;
  if (startedFrame_ == Time::frameCount()) return;  // started this frame: no time has passed yet
  double dt = timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  time_ += dt;
  double end = duration();
  if (time_ >= end) {
    switch (extrapolationMode) {
      // The overshoot carries over: with an end of 10, a time of 10.25 becomes 0.25. An end of 0
      // is kept away from fmod, which would give NaN.
      case DirectorWrapMode::Loop: time_ = end > 0.0 ? std::fmod(time_, end) : 0.0; break;
      case DirectorWrapMode::Hold: time_ = end; break;
      case DirectorWrapMode::None:
      {
        // The tracks see the exact end time once before Stop puts the clock back to 0.
        time_ = end;
        Ref<PlayableDirector> self(this);
        Evaluate();
        if (self) Stop();
        return;
      }
    }
  }
  Evaluate();
}

}  // namespace engine
