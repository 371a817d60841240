/*
 * Adds the sandbox's "Photo" button to the tool bar's second row and has a press call the
 * controller's Enter by name.
 */
#include "content/ui/PhotoModeButton.h"

#include "content/ui/ToolBar.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "game/photo/PhotoModeController.h"

using namespace engine;

namespace content {

namespace {
constexpr int kSlot = 0;  // next to the options
}  // namespace

void BuildPhotoModeButton(Transform* toolBarCanvas, game::PhotoModeController& photo) {
  if (!toolBarCanvas) return;
  Button* button = SecondRowButton(toolBarCanvas, "Photo", kSlot);
  // An empty Ref turns the press into a no-op.
  Ref<game::PhotoModeController> target = &photo;
  button->onClick += [target] {
    if (target) ComponentRegistry::Call(*target, "Enter");
  };
}

}  // namespace content
