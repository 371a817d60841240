#include "game/items/devices/LiquidBehaviour.h"

#include "engine/object/Runtime.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { LiquidBehaviour::ActiveCount = 0; }, true);
}  // namespace

}  // namespace game
