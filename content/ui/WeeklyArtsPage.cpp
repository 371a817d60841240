/*
 * Builds a hidden full-screen page and puts a loader on it, which gets the service addresses, the
 * grid's content object, a card to use as prefab and the status texts. The page is switched off
 * before the loader is added, so the loader's fields are all set by the time the page is first
 * shown. Back only hides the page, so the loader and its cards stay for the next visit.
 */
#include "content/ui/WeeklyArtsPage.h"

#include "content/scenes/OnlineServices.h"
#include "content/ui/Widgets.h"
#include "content/ui/WorkshopScreen.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/online/WeeklyArtTemplate.h"
#include "game/online/WeeklyArtsLoader.h"

using namespace engine;

namespace content {

namespace {

using workshopui::Label;
using workshopui::Region;

constexpr Vec2 kArtSize{380, 300};
const Color kPage{0.11f, 0.13f, 0.17f, 1};
const Color kArt{0.17f, 0.2f, 0.26f, 1};

// The zero fractions leave the root without a size of its own, so kArtSize gives it one. The grid
// uses the same constant for its cells, which keeps card and cell equal.
GameObject* ArtTemplate(Transform* parent) {
  RectTransform* root = Region("Art", parent, 0, 0, 0, 0);
  root->SetSizeDelta(kArtSize);
  widgets::Paint(root, kArt);
  auto* view = root->gameObject()->AddComponent<game::WeeklyArtTemplate>();
  // Alpha 0 keeps the image from covering the card as a white block while it has no picture.
  view->image = widgets::Paint(Region("Picture", root->transform(), 0, 0.28f, 1, 1, 8), {1, 1, 1, 0});
  view->image->preserveAspect = true;
  view->image->raycastTarget = false;
  view->label = Label(Region("Text", root->transform(), 0, 0.1f, 1, 0.28f, 4), "", 15);
  view->author = Label(Region("Author", root->transform(), 0, 0, 1, 0.11f, 2), "", 13);
  view->author->color = {0.7f, 0.75f, 0.85f, 1};
  // Hidden, and parented to the page and not to the grid's content, so the template neither shows
  // nor takes a cell.
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

}  // namespace

GameObject* BuildWeeklyArtsPage(Transform* canvas, const ServiceAddress& address) {
  RectTransform* page = Region("Weekly Arts Page", canvas, 0, 0, 1, 1);
  page->gameObject()->SetActive(false);
  widgets::Paint(page, kPage);
  Label(Region("Title", page->transform(), 0, 0.88f, 0.6f, 1, 16), "Weekly arts", 36, TextAnchor::MiddleLeft);
  Ref<GameObject> self = page->gameObject();
  workshopui::CaptionButton(Region("Back", page->transform(), 0.82f, 0.89f, 0.98f, 0.98f), "Back", 18, false)->onClick +=
      [self] {
        if (self) self->SetActive(false);
      };

  auto* loader = page->gameObject()->AddComponent<game::WeeklyArtsLoader>();
  loader->apiKey = address.apiKey;
  // The list is asked for at its own path, while pictures start from the bare base address.
  loader->jsonUrlBase = address.Url(kArtsListPath);
  loader->imagesUrlBase = address.baseUrl;
  RectTransform* view = Region("Arts", page->transform(), 0, 0, 1, 0.88f, 16);
  ScrollRect* scroll = widgets::ScrollGrid(view, kArtSize, {16, 16}, 40);
  loader->artsParent = scroll->content->gameObject();
  loader->artPrefab = ArtTemplate(page->transform());
  // The three texts fill the same band, so two shown together would overprint each other.
  RectTransform* texts = Region("Status", page->transform(), 0, 0.3f, 1, 0.6f);
  loader->networkErrorText = Label(Region("Offline", texts->transform(), 0, 0, 1, 1), "No internet connection", 22);
  loader->loadingText = Label(Region("Loading", texts->transform(), 0, 0, 1, 1), "Loading weekly arts...", 22);
  loader->currentlyDisabledText =
      Label(Region("Disabled", texts->transform(), 0, 0, 1, 1), "The weekly arts are taking a break", 22);
  // Loading is left on, so it is the text the page first opens with.
  for (Text* text : {loader->networkErrorText.get(), loader->currentlyDisabledText.get()}) text->gameObject()->SetActive(false);
  return page->gameObject();
}

}  // namespace content
