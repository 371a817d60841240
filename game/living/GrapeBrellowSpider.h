#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"

namespace game {

class LivingPart;

// On a body's main part: the part leaps, bursts a moment later, and a spider (the part's
// `spiderVariant`) stands where it was.
class GrapeBrellowSpider : public engine::Behaviour {
 public:
  void OnEnable() override;

 private:
  engine::Routine Hatch(engine::Ref<LivingPart> part);
};

}  // namespace game
