/*
 * Start launches one endless coroutine that waits before first hiding the object; flashTime is
 * read anew each cycle, so changes take effect while running.
 */
#include "game/items/devices/FlashingObjectBehaviour.h"

namespace game {

void FlashingObjectBehaviour::Start() { StartCoroutine(Blink()); }

engine::Routine FlashingObjectBehaviour::Blink() {
  while (true) {
    co_await engine::wait::Seconds(flashTime);
    if (objectToFlash) objectToFlash->SetActive(false);
    co_await engine::wait::Seconds(0.25f);
    if (objectToFlash) objectToFlash->SetActive(true);
  }
}

}  // namespace game
