#include "game/core/GlobalVars.h"

namespace game {

namespace {
// Never cleared: a destroyed holder reads as null through the handle.
engine::Ref<GlobalVars> gInstance;
}  // namespace

GlobalVars* GlobalVars::Instance() { return gInstance.get(); }

void GlobalVars::TryRegister() {
  if (!gInstance) gInstance = this;
}

}  // namespace game
