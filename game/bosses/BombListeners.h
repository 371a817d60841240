#pragma once
#include <functional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/object/Behaviour.h"
#include "game/items/weapons/BombBehaviour.h"

namespace game {

// The bombs a trigger zone listens to, each with the listener added to its explosion.
// Listeners leave with a delay after their bomb left the zone, and all of them leave when
// the zone goes, so no bomb calls into a zone that is gone.
class BombListeners {
 public:
  bool Has(const BombBehaviour* bomb) const;
  void Add(BombBehaviour* bomb, std::function<void()> onExplode);
  // After `delay` seconds of game time, on `host`, the bomb's listener is removed when the
  // bomb still exists.
  void RemoveLater(engine::Behaviour& host, BombBehaviour* bomb, float delay);
  void RemoveAll();

 private:
  struct Entry {
    engine::Ref<BombBehaviour> bomb;
    engine::ListenerId listener = 0;
  };
  engine::Routine RemoveAfter(engine::Ref<BombBehaviour> bomb, float delay);
  std::vector<Entry> _entries;
};

}  // namespace game
