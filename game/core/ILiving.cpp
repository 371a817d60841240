#include "game/core/ILiving.h"

namespace game {

namespace {
// Function-local, so a registration from another source's static initialiser cannot come
// before it.
ILiving::RefMaker& Maker() {
  static ILiving::RefMaker maker = nullptr;
  return maker;
}
}  // namespace

engine::Ref<LivingBehaviour> ILiving::RefTo(LivingBehaviour* part) {
  if (!part || !Maker()) return nullptr;
  return Maker()(part);
}

void ILiving::RegisterRefMaker(RefMaker maker) { Maker() = maker; }

}  // namespace game
