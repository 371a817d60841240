/*
 * Gives a sprite its dissolve material at once, then after a delay fades a parameter of that
 * material and reports the end through an event. The component disables itself on starting, so the
 * rest runs from delayed callbacks that first check it still exists.
 */
#include "game/bosses/MoonFrontDissolve.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "game/bosses/BossParts.h"

namespace game {

void MoonFrontDissolve::Reflect(engine::ComponentType& t) { t.Op("StartDissolve", &MoonFrontDissolve::StartDissolve); }

void MoonFrontDissolve::StartDissolve() {
  SetEnabled(false);
  engine::SpriteRenderer* sprite = spriteToDissolve.get();
  if (sprite && dissolveMaterial) sprite->SetSharedMaterial(dissolveMaterial);
  engine::Ref<MoonFrontDissolve> self = this;
  engine::Tweens::DelayedCall(
      delay,
      [self] {
        if (!self) return;
        std::vector<std::shared_ptr<engine::Material>> materials;
        // Read after the delay, so the fade works on the material the sprite has now, normally the
        // one set above.
        if (self->spriteToDissolve) materials.push_back(self->spriteToDissolve->sharedMaterial());
        BossParts::Dissolve(
            materials, self->dissolveParameter, self->dissolveFadeTime,
            [self] {
              if (self) self->onDissolveFinished.Invoke();
            },
            true);
      },
      true, this);
}

}  // namespace game
