#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// An empty component class kept for templates that name it.
class SRPAttribute : public engine::Behaviour {};

}  // namespace game
