#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// A cloth worn on a body part. So far only its presence.
class ClothBehaviour : public engine::Behaviour {};

}  // namespace game
