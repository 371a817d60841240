/*
 * Builds the black scene cover with its TransitionLoader, and the Menu button that leaves through
 * it. A press, or Escape, first saves and then asks the loader for the menu scene.
 */
#include "content/ui/ExitToMenu.h"

#include "content/scenes/MenuScene.h"
#include "content/ui/ToolBar.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyButton.h"
#include "engine/ui/RectTransform.h"
#include "game/scene/AutosaveManager.h"
#include "game/tools/TransitionLoader.h"

using namespace engine;

namespace content {

namespace {
constexpr int kSlot = 1;  // left of the photo button
constexpr int kFadeOrder = 1000;  // over every canvas of the scene
}  // namespace

game::TransitionLoader* BuildSceneFade() {
  Canvas* canvas = Canvas::Create("Fade Canvas", RenderMode::ScreenSpaceOverlay, kFadeOrder);
  canvas->UpdateRootRect();
  auto* cover = GameObject::Create("Fade", canvas->transform())->AddComponent<RectTransform>();
  cover->Stretch();
  cover->gameObject()->AddComponent<Image>()->color = {0, 0, 0, 1};
  // The cover is switched off before the loader is added to it, so the loader's fields are set
  // while its object is inactive.
  cover->gameObject()->SetActive(false);
  auto* fade = cover->gameObject()->AddComponent<game::TransitionLoader>();
  fade->startTransition = false;
  fade->transitionObject = cover->gameObject();
  return fade;
}

void BuildExitToMenu(Transform* toolBarCanvas) {
  if (!toolBarCanvas) return;
  Ref<game::TransitionLoader> fade = BuildSceneFade();
  Button* button = SecondRowButton(toolBarCanvas, "Menu", kSlot);
  button->gameObject()->AddComponent<KeyButton>()->key = KeyCode::Escape;
  button->onClick += [fade] {
    // An active cover means a transition is already showing, so further presses neither save nor
    // load again. The save comes before the load, while this scene is still the current one;
    // without an autosave manager the exit simply goes on.
    if (!fade || fade->transitionObject->activeSelf()) return;
    if (game::AutosaveManager* autosave = game::AutosaveManager::Instance()) autosave->SaveOnExit();
    fade->LoadScene(std::string(kMenuScene));
  };
}

}  // namespace content
