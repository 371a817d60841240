/*
 * Takes the latest end among the tracks, muted ones included.
 */
#include "engine/anim/TimelineAsset.h"

#include <algorithm>

namespace engine {

double TimelineAsset::duration() const {
  double d = 0.0;
  for (auto& t : tracks)
    if (t) d = std::max(d, t->end());
  return d;
}

}  // namespace engine
