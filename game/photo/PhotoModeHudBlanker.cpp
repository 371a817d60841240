/*
 * Hides interface by disabling canvases and deactivating objects, and records both in lists that
 * Show walks to undo it. Hide returns early while already hidden, so a second call adds nothing to
 * the lists.
 */
#include "game/photo/PhotoModeHudBlanker.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/photo/PhotoModeCanvas.h"

namespace game {

void PhotoModeHudBlanker::Hide(engine::Transform* photoModeRoot, const std::vector<engine::Ref<engine::GameObject>>& extraObjects) {
  if (hidden_) return;
  hidden_ = true;
  // Copied: disabling a canvas takes it out of the list being walked.
  std::vector<engine::Canvas*> all = engine::Canvas::all();
  for (engine::Canvas* canvas : all) {
    engine::GameObject* go = canvas->gameObject();
    // A canvas that is already off is not recorded, so Show does not switch on what was off
    // before.
    if (!canvas->enabled() || !go->activeInHierarchy() || !canvas->isRootCanvas()) continue;
    if (photoModeRoot && go->transform()->IsChildOf(photoModeRoot)) continue;
    if (go->GetComponentInParent<PhotoModeCanvas>(true)) continue;
    canvas->SetEnabled(false);
    canvases_.emplace_back(canvas);
  }
  for (const auto& ref : extraObjects) {
    engine::GameObject* go = ref.get();
    // The same rule for the extras; an object listed twice is recorded once, being inactive by its
    // second turn.
    if (!go || !go->activeSelf()) continue;
    go->SetActive(false);
    objects_.push_back(ref);
  }
}

void PhotoModeHudBlanker::Show() {
  hidden_ = false;
  for (const auto& c : canvases_)
    if (engine::Canvas* canvas = c.get()) canvas->SetEnabled(true);
  for (const auto& o : objects_)
    if (engine::GameObject* go = o.get()) go->SetActive(true);
  canvases_.clear();
  objects_.clear();
}

}  // namespace game
