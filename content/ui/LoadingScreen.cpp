/*
 * Builds one overlay canvas, laid out for 1280 by 720 and scaled to the screen, with a full cover
 * and, around its centre, an icon, a progress line and a name line. The parts that change while
 * loading are handed over through the preloader's public fields, and no state is kept here. A
 * second call would build another canvas and point those fields at it.
 */
#include "content/ui/LoadingScreen.h"

#include "content/sprites/PropSprites.h"
#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/PreloadManager.h"

using namespace engine;

namespace content {

namespace {
const Color kCover{0.08f, 0.09f, 0.12f, 1};
// Above the menu and its dialogue, so nothing under it takes presses while it shows.
constexpr int kSortingOrder = 400;
}  // namespace

void BuildLoadingScreen(game::PreloadManager& preload) {
  Canvas* canvas = Canvas::Create("Loading Interface", RenderMode::ScreenSpaceOverlay, kSortingOrder);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  // Half way between 0 and 1, so width and height weigh equally when the screen is not 16:9.
  scaler->matchWidthOrHeight = 0.5f;
  canvas->UpdateRootRect();
  Transform* root = canvas->transform();

  RectTransform* cover = GameObject::Create("Cover", root)->AddComponent<RectTransform>();
  cover->Stretch();
  widgets::Paint(cover, kCover);
  preload.loadingImage = widgets::Paint(widgets::Placed("Icon", root, {0.5f, 0.5f}, {160, 160}, {0, 70}), Color::white());
  preload.loadingImage->preserveAspect = true;
  // Shown until the first file brings its own icon, and again with the summary.
  preload.loadingImage->sprite = WoodenCrateSprite();
  preload.loadingText =
      widgets::Caption(widgets::Placed("Progress", root, {0.5f, 0.5f}, {900, 40}, {0, -40})->gameObject(), "", 26);
  preload.itemNameText =
      widgets::Caption(widgets::Placed("Item Name", root, {0.5f, 0.5f}, {900, 70}, {0, -100})->gameObject(), "", 20);

  preload.loadingCanvas = canvas->gameObject();
  // The group sits on the canvas root, so one alpha value fades the cover, the icon and both lines
  // together.
  preload.loadingCanvasGroup = canvas->gameObject()->AddComponent<CanvasGroup>();
  canvas->gameObject()->SetActive(false);
}

}  // namespace content
