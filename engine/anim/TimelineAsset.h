#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TimelineTrack.h"

namespace engine {

// The tracks of one timeline, built in code and shared between directors.
class TimelineAsset {
 public:
  std::string name;
  std::vector<std::shared_ptr<TimelineTrack>> tracks;

  template <typename T>
  std::shared_ptr<T> AddTrack(const std::string& trackName = {}) {
    auto track = std::make_shared<T>();
    track->name = trackName;
    tracks.push_back(track);
    return track;
  }
  // The end of the last clip.
  double duration() const;
};

}  // namespace engine
