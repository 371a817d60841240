#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// The component of a fired projectile; clearing the world destroys every object with one.
class ProjectileBehaviour : public engine::Behaviour {};

}  // namespace game
