#include "content/ui/PhotoModeButton.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/photo/PhotoModeController.h"

using namespace engine;

namespace content {

namespace {
constexpr int kCanvasOrder = 30;
const Color kFace{0.2f, 0.24f, 0.34f, 0.92f};
// Right of it sit the tool bar's three buttons (112 wide, 8 apart, 10 from the edge).
constexpr float kRightInset = 10 + 3 * (112 + 8);
}  // namespace

void BuildPhotoModeButton(game::PhotoModeController& photo) {
  Canvas* canvas = Canvas::Create("Photo Mode Button Canvas", RenderMode::ScreenSpaceOverlay, kCanvasOrder);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1.0f;
  canvas->UpdateRootRect();

  auto* rt = GameObject::Create("Photo", canvas->transform())->AddComponent<RectTransform>();
  rt->SetAnchors({1, 1}, {1, 1});
  rt->SetPivot({1, 1});
  rt->SetSizeDelta({112, 48});
  rt->SetAnchoredPosition({-kRightInset, -10});
  auto* face = rt->gameObject()->AddComponent<Image>();
  face->color = kFace;
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  auto* label = GameObject::Create("Label", rt->transform())->AddComponent<RectTransform>();
  label->Stretch();
  auto* text = label->gameObject()->AddComponent<Text>();
  text->text = "Photo";
  text->fontSize = 19;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;

  Ref<game::PhotoModeController> target = &photo;
  button->onClick += [target] {
    if (target) ComponentRegistry::Call(*target, "Enter");
  };
}

}  // namespace content
