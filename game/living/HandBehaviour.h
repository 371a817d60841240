#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// A humanoid hand that grabs, holds, uses and drops items. So far only its presence,
// which an item's holding data lists.
class HandBehaviour : public engine::Behaviour {};

}  // namespace game
