/*
 * Flips listed children back when their object is mirrored; Start calls Fix only for a negative
 * local x.
 */
#include "game/core/LocalScaleFix.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void LocalScaleFix::Reflect(engine::ComponentType& t) { t.Op("Fix", &LocalScaleFix::Fix); }

void LocalScaleFix::Start() {
  if (transform()->localScale().x < 0) Fix();
}

void LocalScaleFix::Fix() {
  for (auto& t : objectsToFixLocalScale) {
    if (!t || t->lossyScale().x >= 0) continue;
    engine::Vec3 s = t->localScale();
    t->SetLocalScale({-s.x, s.y, 0});
  }
  // No sign is checked here, so a second Fix turns these over again.
  for (auto& t : objectsToFixY) {
    if (!t) continue;
    engine::Vec3 s = t->localScale();
    t->SetLocalScale({s.x, -s.y, 0});
  }
}

}  // namespace game
