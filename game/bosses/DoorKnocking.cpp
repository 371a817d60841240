#include "game/bosses/DoorKnocking.h"

#include "engine/base/Random.h"
#include "engine/tween/Tweens.h"

namespace game {

// Delayed calls rather than a routine: the timer keeps running while the component is
// disabled.
void DoorKnocking::Awake() { Schedule(); }

void DoorKnocking::Schedule() {
  engine::Ref<DoorKnocking> self = this;
  engine::Tweens::DelayedCall(
      engine::Random::Range(cooldown[0], cooldown[1]),
      [self] {
        if (!self) return;
        if (self->enabled() && self->audioSource && !self->sounds.empty())
          self->audioSource->PlayOneShot(self->sounds[engine::Random::Range(0, static_cast<int>(self->sounds.size()))]);
        self->Schedule();
      },
      false, this);
}

}  // namespace game
