// The workshop window's installed-content page, help page and author panel.
#include <vector>

#include "content/ui/WorkshopScreen.h"
#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/online/QuestionBehaviour.h"
#include "game/online/QuestionManager.h"
#include "game/online/WorkshopClickableName.h"
#include "game/online/WorkshopInstallCard.h"
#include "game/online/WorkshopInstallsManager.h"
#include "game/online/WorkshopManager.h"
#include "game/online/WorkshopNameProfileUI.h"

using namespace engine;

namespace content::workshopui {

namespace {

// Serves as both the card's own size and the grid's cell size, so the two change together.
constexpr Vec2 kInstallCardSize{200, 196};
const Color kBody{0.17f, 0.2f, 0.26f, 1};
const Color kDanger{0.8f, 0.3f, 0.3f, 1};

// The help page's questions and answers.
const std::vector<game::QuestionManager::Question> kQuestions = {
    {"What is the workshop?",
     "A place where players share the mods, saved scenes and maps they made. Everything you install lands in your "
     "own folders, as if you had made it yourself."},
    {"Where do installed works go?",
     "Mods join the spawn menu under their category, saved scenes join the Contraptions page, and maps join the "
     "custom maps in the main menu."},
    {"How do I remove something I installed?",
     "Open the work's page and press Uninstall, or open the Installed page and delete the card. A single member of a "
     "mod pack can be removed on its own there."},
    {"Why does a work warn me about the game version?",
     "It was made with a newer version of the game. It may still work; update the game if it does not."},
    {"Why do I see \"No internet connection\"?",
     "The workshop needs a connection to its server. Connect, then close and open the workshop again."},
    {"How do I share my own work?",
     "Share a mod from the item editor, a saved scene from its cell in the spawn menu, or a map from its cell in the "
     "main menu, and send the file to the makers of the workshop."},
};

// The rows are fractions of the card's height that meet edge to edge: delete up to 0.13, size to
// 0.22, type to 0.32, name to 0.42 and the picture above. Making one taller means moving its
// neighbours' bounds. On a 196-unit card the name row is 19.6 units before its inset, which limits
// its font size.
GameObject* InstallCardTemplate(Transform* templates) {
  RectTransform* root = Region("Installed Card", templates, 0, 0, 0, 0);
  root->SetSizeDelta(kInstallCardSize);
  widgets::Paint(root, kBody);
  auto* card = root->gameObject()->AddComponent<game::WorkshopInstallCard>();
  card->image = widgets::Paint(Region("Picture", root->transform(), 0, 0.42f, 1, 1, 6), Color::white());
  card->image->preserveAspect = true;
  card->image->raycastTarget = false;
  card->nameText = Label(Region("Name", root->transform(), 0, 0.32f, 1, 0.42f, 2), "", 14);
  card->typeText = Label(Region("Type", root->transform(), 0, 0.22f, 1, 0.32f, 2), "", 12);
  card->sizeText = Label(Region("Size", root->transform(), 0, 0.13f, 1, 0.22f, 2), "", 12);
  RectTransform* remove = Region("Delete", root->transform(), 0.2f, 0, 0.8f, 0.13f, 3);
  card->deleteButton = CaptionButton(remove, "Delete", 13, false);
  // Recolours the graphic CaptionButton has already given the button, so it has to come after that
  // call.
  card->deleteButton->targetGraphic->color = kDanger;
  // The template itself stays out of sight among the other templates.
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

// One question: its line with an arrow, and the answer folded under it.
GameObject* QuestionTemplate(RectTransform* content, game::QuestionManager& manager) {
  RectTransform* root = Region("Question", content->transform(), 0, 0, 0, 0);
  // The column stacks the line and the answer, and the fitter beside it takes the entry's height
  // from them. With an answer 60 units high the entry is 40 + 4 + 60 = 104 units.
  auto* column = root->gameObject()->AddComponent<VerticalLayoutGroup>();
  column->childForceExpandHeight = false;
  column->spacing = 4;
  root->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  auto* entry = root->gameObject()->AddComponent<game::QuestionBehaviour>();
  // The entry keeps a pointer to the manager of the page it is built for.
  entry->questionManager = &manager;

  RectTransform* line = Region("Line", root->transform(), 0, 0, 0, 0);
  // The line's text and arrows are children placed by fractions of it, so they give the column no
  // height to go by. This element states one.
  line->gameObject()->AddComponent<LayoutElement>()->preferredHeightValue = 40;
  entry->button = line->gameObject()->AddComponent<Button>();
  entry->button->targetGraphic = widgets::Paint(line, kBody);
  entry->questionText = Label(Region("Text", line->transform(), 0, 0, 0.92f, 1, 8), "", 17, TextAnchor::MiddleLeft);
  // Both arrows take the same spot at the line's right end, each under its own CanvasGroup, so one
  // can be faded out while the other shows.
  RectTransform* down = Region("Down", line->transform(), 0.92f, 0, 1, 1);
  Label(down, "v", 18);
  entry->downArrow = down->gameObject()->AddComponent<CanvasGroup>();
  RectTransform* up = Region("Up", line->transform(), 0.92f, 0, 1, 1);
  Label(up, "^", 18);
  entry->upArrow = up->gameObject()->AddComponent<CanvasGroup>();

  RectTransform* answer = Region("Answer", root->transform(), 0, 0, 0, 0);
  entry->answerText = Label(answer, "", 15, TextAnchor::UpperLeft);
  entry->answerText->color = {0.8f, 0.83f, 0.88f, 1};
  // Listed from the inside out: the content's height is the sum of its entries, so an entry has to
  // be resized before the content that holds it.
  entry->contentSizeFitters = {root, content};
  return root->gameObject();
}

}  // namespace

void BuildInstallsPage(game::WorkshopManager& m, RectTransform* page, Transform* templates) {
  // Switched off before its manager is added, so the manager does not wake until the page is
  // shown, with every field below assigned.
  page->gameObject()->SetActive(false);
  m.installsPage = page->gameObject();
  auto* installs = page->gameObject()->AddComponent<game::WorkshopInstallsManager>();
  RectTransform* view = Region("Cards", page->transform(), 0, 0, 1, 1, 4);
  ScrollRect* scroll = widgets::ScrollGrid(view, kInstallCardSize, {10, 10}, 40);
  installs->cardsContainer = scroll->content->transform();
  // The group sits on the view and not on single cards, so one alpha covers the whole list, the
  // total included.
  installs->cardsGroup = view->gameObject()->AddComponent<CanvasGroup>();
  installs->cardTemplate = InstallCardTemplate(templates);
  // The total follows the cards in the grid, a cell of its own.
  RectTransform* total = Region("Total", scroll->content->transform(), 0, 0, 0, 0);
  installs->totalSpaceText = Label(total, "", 15);

  // Created after the cards view under the same parent, so it is drawn over the list.
  RectTransform* loading = Region("Loading", page->transform(), 0.3f, 0.4f, 0.7f, 0.6f);
  widgets::Paint(loading, kBody);
  Label(Region("Text", loading->transform(), 0, 0.5f, 1, 1), "Looking through your files...", 17);
  installs->loadingGroup = loading->gameObject()->AddComponent<CanvasGroup>();
  installs->progressBar = widgets::Track("Bar", loading->transform(), {20, -80}, 420, 0, 1, true);
  // The bar only reports progress, so the player must not be able to drag it.
  installs->progressBar->SetInteractable(false);
  loading->gameObject()->SetActive(false);

  // The page lists the folders the first time its button is pressed.
  if (auto* button = m.installsPageButton ? m.installsPageButton->GetComponent<Button>() : nullptr) {
    // The button is looked up while the page is built, so `installsPageButton` must be set before
    // this call or no handler is attached. The handler captures nothing: it finds the manager at
    // the press and does nothing if there is none. It stays attached, so every press calls
    // TryLoadCards.
    button->onClick += [] {
      if (game::WorkshopInstallsManager::Instance) game::WorkshopInstallsManager::Instance->TryLoadCards();
    };
  }
}

void BuildHelpPage(game::WorkshopManager& m, RectTransform* page) {
  page->gameObject()->SetActive(false);
  m.faqPage = page->gameObject();
  auto* questions = page->gameObject()->AddComponent<game::QuestionManager>();
  questions->questions = kQuestions;
  RectTransform* view = Region("View", page->transform(), 0.1f, 0, 0.9f, 1, 6);
  // Borrowed for its clipping, scrolling and self-sizing content. The cell and spacing are zero
  // because the grid is taken out again just below.
  ScrollRect* scroll = widgets::ScrollGrid(view, {0, 0}, {0, 0}, 40);
  RectTransform* content = scroll->content.get();
  // Removed at once and not at the end of the frame, because the column added next would otherwise
  // share the object with the grid, and both would try to place the same children. The size fitter
  // stays and from here on measures the column.
  Object::DestroyImmediate(content->gameObject()->GetComponent<GridLayoutGroup>());
  auto* column = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  // Entries keep their own heights instead of stretching to share spare room. Six folded entries
  // of 40 units with 8 between them need 6 * 40 + 5 * 8 = 280.
  column->childForceExpandHeight = false;
  column->spacing = 8;
  questions->questionsContainer = content->transform();
  questions->contentRect = content;
  questions->scrollRect = scroll;
  // Comes last because each entry refers to both the content and the manager.
  questions->questionPrefab = QuestionTemplate(content, *questions);
}

void BuildAuthorPanel(game::WorkshopManager& m, RectTransform* column, GameObject* workColumn) {
  // The component goes on the column and not on the panel, so it stays active while the panel is
  // hidden and can still be asked to show it.
  auto* profile = column->gameObject()->AddComponent<game::WorkshopNameProfileUI>();
  RectTransform* panel = Region("Author Page", column->transform(), 0, 0, 1, 1);
  widgets::Paint(panel, kBody);
  profile->authorPage = panel->gameObject();
  profile->otherPages = {workColumn};
  // Read once, here, so the window's loader has to exist before this panel is built.
  profile->loader = m.dataLoader;
  profile->authorText = Label(Region("Author", panel->transform(), 0, 0.8f, 1, 0.95f, 8), "", 22);
  // The two counts share one band, split at half the width.
  profile->worksTotalCountText = Label(Region("Works", panel->transform(), 0, 0.55f, 0.5f, 0.78f, 8), "", 18);
  profile->worksTotalDownloadsText = Label(Region("Downloads", panel->transform(), 0.5f, 0.55f, 1, 0.78f, 8), "", 18);
  Label(Region("Hint", panel->transform(), 0, 0.3f, 1, 0.5f, 8), "The list shows this author's works, newest first.", 14)
      ->color = {0.75f, 0.78f, 0.84f, 1};
  Ref<game::WorkshopNameProfileUI> self = profile;
  // Closing goes through the profile instead of just hiding the panel, so the profile can restore
  // the rest of the window. The Ref is tested first, so a press after the profile is gone does
  // nothing.
  CaptionButton(Region("Close", panel->transform(), 0.25f, 0.05f, 0.75f, 0.16f), "Back", 16, false)->onClick += [self] {
    if (self) self->CloseAuthorPanel();
  };
  panel->gameObject()->SetActive(false);
  // The link from the work's author name to this panel is optional. The name has to be built
  // before this call, since without it the panel is still made but nothing here connects it to a
  // name.
  if (m.workClickableName) m.workClickableName->workshopNameProfileUI = profile;
}

}  // namespace content::workshopui
