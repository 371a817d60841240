#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// An object's health and breaking. So far only its presence, which the physical object
// caches.
class DestructionBehaviour : public engine::Behaviour {};

}  // namespace game
