#pragma once
#include <map>
#include <memory>

#include "engine/anim/TimelineAsset.h"
#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"

namespace engine {

enum class PlayState { Stopped, Playing, Paused };
// What happens at the end: stop (and send `stopped`), hold the last frame, or loop.
enum class DirectorWrapMode { None, Hold, Loop };
enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };

// Plays a TimelineAsset: each frame while playing, advances its time and evaluates every
// track with its bound object. Manual mode moves only through SetTime and Evaluate.
class PlayableDirector : public Behaviour {
 public:
  std::shared_ptr<TimelineAsset> playableAsset;
  bool playOnAwake = true;  // plays at Start
  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
  DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;

  Event<PlayableDirector*> played;
  Event<PlayableDirector*> paused;
  Event<PlayableDirector*> stopped;

  void Play();
  void Pause();
  void Resume();
  // Back to time 0 and stopped; sends `stopped` when it was playing or paused.
  void Stop();
  // Evaluates every track at the current time now.
  void Evaluate();

  double time() const { return time_; }
  void SetTime(double t);
  double duration() const { return playableAsset ? playableAsset->duration() : 0.0; }
  PlayState state() const { return state_; }

  void SetGenericBinding(const TimelineTrack* track, Object* binding);
  Object* GetGenericBinding(const TimelineTrack* track) const;

  void Start() override;
  void Update() override;

 private:
  PlayState state_ = PlayState::Stopped;
  double time_ = 0.0;
  int64_t startedFrame_ = -1;
  std::map<const TimelineTrack*, Ref<Object>> bindings_;
};

}  // namespace engine
