/*
 * Builds the workshop window as a tree of UI objects and connects it to its WorkshopManager.
 * BuildWorkshopScreen makes an inactive window, adds the data loader and the manager to it, then
 * passes the manager through the section builders. They create regions by anchor fractions, store
 * the resulting widgets in the manager's fields and subscribe handlers that call back into it.
 * Cards, page buttons and tags are built once as inactive templates under a hidden holder. The
 * window is left inactive, and a WorkshopStateManager on the canvas receives it at the end.
 */
#include "content/ui/WorkshopScreen.h"

#include <vector>

#include "content/ui/DialoguePanel.h"
#include "content/ui/Widgets.h"
#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSprites.h"
#include "engine/ui/Toggle.h"
#include "game/core/DialogueManager.h"
#include "game/online/WorkshopCard.h"
#include "game/online/WorkshopClickableName.h"
#include "game/online/WorkshopDataLoader.h"
#include "game/online/WorkshopManager.h"
#include "game/online/WorkshopSearch.h"
#include "game/online/WorkshopStateManager.h"

using namespace engine;

namespace content {

namespace workshopui {

namespace {
const Color kButton{0.3f, 0.34f, 0.42f, 1};
}  // namespace

// Anchors are fractions of the parent with y growing upwards, and the margin is cut from all four
// sides in canvas units. Spanning 0.52 to 0.68 with margin 8 gives 16 percent of the parent's
// width less 16 units. Four zero anchors give an empty rect, so templates set their own size
// afterwards.
RectTransform* Region(const std::string& name, Transform* parent, float x0, float y0, float x1, float y1, float margin) {
  auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  rt->SetAnchors({x0, y0}, {x1, y1});
  rt->SetOffsetMin({margin, margin});
  rt->SetOffsetMax({-margin, -margin});
  return rt;
}

Text* Label(RectTransform* rt, const std::string& s, float size, TextAnchor align) {
  return widgets::Caption(rt->gameObject(), s, size, align);
}

// The caption sits on a child stretched over the whole rect, so it follows whatever size the
// caller gives the button before or after this call.
Button* CaptionButton(RectTransform* rt, const std::string& caption, float size, bool accent) {
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic = widgets::Paint(rt, accent ? widgets::kAccent : kButton);
  Label(Region("Text", rt->transform(), 0, 0, 1, 1), caption, size);
  return button;
}

}  // namespace workshopui

namespace {

using namespace workshopui;

// Sizes both the card template and the cells of the works grid, so the two stay in step. The
// regions inside a card are fractions of it: the title's 0.2 to 0.36 is the band from 30 to 54 of
// the 150 units of height.
constexpr Vec2 kCardSize{168, 150};
const Color kDim{0, 0, 0, 0.6f};
const Color kBody{0.17f, 0.2f, 0.26f, 1};
const Color kCover{0.09f, 0.1f, 0.13f, 1};

// A small arrow into a tray, shown after download counts.
std::shared_ptr<Sprite> DownloadsSprite() {
  // The buffer starts as zeros, which is fully transparent, so only the pixels drawn below show
  // up.
  constexpr int kSide = 16;
  std::vector<uint8_t> rgba(kSide * kSide * 4, 0);
  // Sets one pixel to opaque white. Each pixel takes four bytes and rows follow one another, so
  // (7, 1) starts at byte (16 + 7) * 4 = 92. There is no bounds check: x and y must stay within 0
  // to 15.
  auto on = [&rgba](int x, int y) {
    uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
    p[0] = p[1] = p[2] = p[3] = 255;
  };
  // The shaft, two pixels wide. Row 0 is the top, because the texture is created from top-down
  // data.
  for (int y = 1; y < 10; ++y) on(7, y), on(8, y);
  // The arrow head: its two sides start at columns 4 and 11 in row 6 and close in by one column a
  // row, meeting the foot of the shaft at columns 7 and 8 in row 9.
  for (int i = 0; i < 4; ++i) on(4 + i, 6 + i), on(11 - i, 6 + i);
  // The tray: a floor in row 13 from column 2 to 13, then a wall three pixels high at each end.
  for (int x = 2; x < 14; ++x) on(x, 13);
  for (int y = 11; y < 14; ++y) on(2, y), on(13, y);
  auto texture = Texture2D::FromRgbaTopDown(kSide, kSide, rgba);
  // Without a texture there is no sprite either, and the null goes on to the caller.
  if (!texture) return nullptr;
  return Sprite::Create(*texture, {0, 0, kSide, kSide});
}

// A text field on `rt` whose typed text is dark on a light box.
InputField* Field(RectTransform* rt, const std::string& hint) {
  auto* field = rt->gameObject()->AddComponent<InputField>();
  field->targetGraphic = widgets::Paint(rt, widgets::kInk);
  RectTransform* area = Region("Text", rt->transform(), 0, 0, 1, 1, 4);
  Text* typed = Label(area, "", 15, TextAnchor::MiddleLeft);
  typed->color = {0.1f, 0.1f, 0.12f, 1};
  // With rich text off, markup that a player types stays visible as plain characters instead of
  // changing the look of the text.
  typed->supportRichText = false;
  field->textComponent = typed;
  Text* placeholder = Label(Region("Placeholder", rt->transform(), 0, 0, 1, 1, 4), hint, 15, TextAnchor::MiddleLeft);
  placeholder->color = {0.45f, 0.45f, 0.5f, 1};
  field->placeholder = placeholder;
  return field;
}

// A row that lays its children out left to right at their own widths.
Transform* Row(RectTransform* rt, float spacing) {
  auto* row = rt->gameObject()->AddComponent<HorizontalLayoutGroup>();
  row->spacing = spacing;
  // Spare width is not shared out and the children's widths are left alone, so a 36 unit page
  // button or a 110 unit tag keeps the size its template set.
  row->childForceExpandWidth = false;
  row->childControlWidth = false;
  return rt->transform();
}

// The starting state is set without raising onValueChanged, so building the filters cannot look
// like a choice made by the player.
Toggle* FilterToggle(Transform* parent, const std::string& label, float x, float width, bool on) {
  Toggle* toggle = widgets::CheckBox(parent, label, {x, -4}, width);
  toggle->SetIsOnWithoutNotify(on);
  return toggle;
}

// Filters passes the value of this dropdown on to SetFilterType as a number, so the order of the
// options matters as well as their texts.
Dropdown* SortChoice(RectTransform* rt) {
  auto* dropdown = rt->gameObject()->AddComponent<Dropdown>();
  dropdown->targetGraphic = widgets::Paint(rt, kBody);
  dropdown->captionText = Label(Region("Label", rt->transform(), 0, 0, 1, 1), "", 15);
  // The texts are the sort keys the service knows, in lower case.
  dropdown->AddOptions(std::vector<std::string>{"Weekly popular", "New", "Most downloaded"});
  dropdown->SetValueWithoutNotify(0);
  return dropdown;
}

// Builds the card that the manager gets as its template, and gives the WorkshopCard component
// direct pointers to its parts. A part added here has to be assigned to the card too, or the card
// has no pointer to it.
GameObject* CardTemplate(Transform* templates, const WorkshopEndpoints& endpoints) {
  RectTransform* root = Region("Work Card", templates, 0, 0, 0, 0);
  root->SetSizeDelta(kCardSize);
  auto* card = root->gameObject()->AddComponent<game::WorkshopCard>();
  card->buttonComponent = root->gameObject()->AddComponent<Button>();
  Image* back = widgets::Paint(root, kBody);
  card->buttonComponent->targetGraphic = back;
  RectTransform* cover = Region("Cover", root->transform(), 0, 0.36f, 1, 1, 5);
  // The cover's images let pointer hits pass, leaving them to the card's own background, which is
  // the button's target graphic. This dark back also fills the bands left when a picture keeps its
  // proportions.
  widgets::Paint(Region("Cover Back", cover->transform(), 0, 0, 1, 1), kCover)->raycastTarget = false;
  RectTransform* picture = Region("Picture", cover->transform(), 0, 0, 1, 1);
  card->coverImage = widgets::Paint(picture, Color::white());
  card->coverImage->preserveAspect = true;
  card->coverImage->raycastTarget = false;
  // Created after the picture, so it is drawn over it. The card gets the whole object and can
  // switch it as one piece.
  RectTransform* waiting = Region("Placeholder", cover->transform(), 0, 0, 1, 1);
  Label(waiting, "...", 20);
  card->placeholder = waiting->gameObject();
  card->titleText = Label(Region("Title", root->transform(), 0, 0.2f, 1, 0.36f, 2), "", 14);
  card->authorText = Label(Region("Author", root->transform(), 0, 0.05f, 0.62f, 0.2f, 2), "", 12, TextAnchor::MiddleLeft);
  card->downloadsText =
      Label(Region("Downloads", root->transform(), 0.62f, 0.05f, 1, 0.2f, 2), "", 12, TextAnchor::MiddleRight);
  // The badge overlaps the cover's top right corner and must come after it to be drawn on top. It
  // measures about 59 by 13 units: 0.4 * 168 and 0.14 * 150, less a margin of 4 on each side.
  RectTransform* featured = Region("Featured", root->transform(), 0.6f, 0.86f, 1, 1, 4);
  widgets::Paint(featured, {1.0f, 0.8f, 0.2f, 1})->raycastTarget = false;
  Label(Region("Text", featured->transform(), 0, 0, 1, 1), "Featured", 11)->color = {0.1f, 0.1f, 0.1f, 1};
  featured->gameObject()->SetActive(false);
  card->featuredDefinition = featured->gameObject();
  card->coversEndPoint = endpoints.coversEndPoint;
  card->apiKey = endpoints.apiKey;
  // The template is switched off itself, not only through its inactive holder, so moving it under
  // an active parent would not make it appear.
  root->gameObject()->SetActive(false);
  return root->gameObject();
}

// A small button template for the page bar; the manager writes the number into its text.
GameObject* PageButtonTemplate(Transform* templates) {
  RectTransform* rt = Region("Page Button", templates, 0, 0, 0, 0);
  rt->SetSizeDelta({36, 30});
  CaptionButton(rt, "1", 15, false);
  rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

// A tag is a toggle whose checked state is marked by a thin accent strip along its bottom edge, 12
// percent of 26 or about 3 units high.
GameObject* TagTemplate(Transform* templates) {
  RectTransform* rt = Region("Tag", templates, 0, 0, 0, 0);
  rt->SetSizeDelta({110, 26});
  Label(Region("Text", rt->transform(), 0, 0, 1, 1), "#tag", 14);
  auto* toggle = rt->gameObject()->AddComponent<Toggle>();
  toggle->targetGraphic = widgets::Paint(rt, kBody);
  RectTransform* on = Region("On", rt->transform(), 0, 0, 1, 0.12f);
  toggle->graphic = widgets::Paint(on, widgets::kAccent);
  toggle->graphic->raycastTarget = false;
  toggle->SetIsOnWithoutNotify(false);
  rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

void Header(game::WorkshopManager& m, RectTransform* header) {
  widgets::Paint(header, kBody);
  m.mainLabel = Label(Region("Title", header->transform(), 0, 0, 0.4f, 1, 8), "Workshop", 24, TextAnchor::MiddleLeft);
  // Each handler captures this reference and tests it before the call, so a click that comes after
  // the manager is gone does nothing. The other builders guard their handlers the same way.
  Ref<game::WorkshopManager> self = &m;
  // Installed and Browse take the same place in the header. The manager gets both game objects so
  // that it can show the one that leads away from the current page; with both active, Browse would
  // cover Installed.
  Button* installs = CaptionButton(Region("Installed", header->transform(), 0.52f, 0, 0.68f, 1, 8), "Installed", 16, false);
  installs->onClick += [self] {
    if (self) self->OpenInstallsPage();
  };
  m.installsPageButton = installs->gameObject();
  Button* browse = CaptionButton(Region("Browse", header->transform(), 0.52f, 0, 0.68f, 1, 8), "Browse", 16, false);
  browse->onClick += [self] {
    if (self) self->OpenMainPage();
  };
  m.mainPageButton = browse->gameObject();
  m.helpButton = CaptionButton(Region("Help", header->transform(), 0.68f, 0, 0.82f, 1, 8), "Help", 16, false);
  m.helpButton->onClick += [self] {
    if (self) self->OpenFAQPage();
  };
  m.closeButton = CaptionButton(Region("Close", header->transform(), 0.84f, 0, 1, 1, 8), "Close", 16, true);
  m.closeButtonGroup = m.closeButton->gameObject()->AddComponent<CanvasGroup>();
  widgets::ClosesOnBack(m.closeButton.get());
  m.closeButton->onClick += [self] {
    if (self) self->CloseWorkshop();
  };
}

// The upper half holds the switches and the lower half the search box, the sort choice and the
// tags. The switches stand at fixed offsets, the last one ending at 376 + 114 = 490 units, so a
// wider label means moving those to its right.
void Filters(game::WorkshopManager& m, RectTransform* bar) {
  Ref<game::WorkshopManager> self = &m;
  Transform* row = Region("Types", bar->transform(), 0, 0.5f, 1, 1)->transform();
  // The three type switches get no handler here; the manager is only given the pointers to them.
  m.modsToggle = FilterToggle(row, "Mods", 0, 86, true);
  m.savesToggle = FilterToggle(row, "Saves", 88, 86, true);
  m.mapsToggle = FilterToggle(row, "Maps", 176, 86, true);
  m.featuredToggle = FilterToggle(row, "Featured", 266, 106, false);
  m.featuredToggle->onValueChanged += [self](bool on) {
    if (self) self->SetFeatured(on);
  };
  // Unlike the other switches, this one is not stored in the manager, which learns its state from
  // the handler alone.
  Toggle* byAuthor = FilterToggle(row, "By author", 376, 114, false);
  byAuthor->onValueChanged += [self](bool on) {
    if (self) self->SetSearchByAuthor(on);
  };
  // Under the type switches, beside the search box: on a narrow window the switches take
  // the whole upper row.
  RectTransform* sort = Region("Sort", bar->transform(), 0.33f, 0, 0.55f, 0.5f, 3);
  m.searchTypeDropdown = SortChoice(sort);
  m.searchTypeDropdown->onValueChanged += [self](int type) {
    if (self) self->SetFilterType(type);
  };
  RectTransform* box = Region("Search", bar->transform(), 0, 0, 0.33f, 0.5f, 3);
  auto* search = box->gameObject()->AddComponent<game::WorkshopSearch>();
  search->inputField = Field(box, "Search works");
  Ref<game::WorkshopSearch> searcher = search;
  // The text passed with the event is ignored, since the searcher holds the input field itself.
  // The field must therefore be assigned before this line.
  search->inputField->onValueChanged += [searcher](const std::string&) {
    if (searcher) searcher->OnSearch();
  };
  m.searcher = search;
  // The row starts empty; the manager gets it as the parent for tags, along with the tag template
  // that Browser builds.
  m.tagRow = Row(Region("Tags", bar->transform(), 0.56f, 0, 1, 0.5f, 3), 6);
}

// Splits the column by height into filters (top 16 percent), the grid of works (74) and the page
// bar (10). It also builds the card, page button and tag templates, so the holder passed in must
// already be inactive.
void Browser(game::WorkshopManager& m, RectTransform* column, Transform* templates, const WorkshopEndpoints& endpoints) {
  Filters(m, Region("Filters", column->transform(), 0, 0.84f, 1, 1, 4));
  RectTransform* view = Region("Works", column->transform(), 0, 0.1f, 1, 0.84f, 4);
  m.worksScroll = widgets::ScrollGrid(view, kCardSize, {8, 8}, 40);
  // Cards come and go under a still list: nothing may carry it past its ends meanwhile.
  m.worksScroll->movementType = MovementType::Clamped;
  m.worksScroll->inertia = false;
  // Fades or blocks the whole list at once. The placeholder text below hangs from the column and
  // not from this view, so it stays readable while the list is faded out.
  m.worksGroup = view->gameObject()->AddComponent<CanvasGroup>();
  m.contentPanel = m.worksScroll->content->transform();
  m.placeholderText = Label(Region("Placeholder", column->transform(), 0, 0.1f, 1, 0.84f), "", 20);
  m.cardTemplate = CardTemplate(templates, endpoints);

  RectTransform* bar = Region("Page Bar", column->transform(), 0, 0, 1, 0.1f, 4);
  m.previousButton = CaptionButton(Region("Previous", bar->transform(), 0, 0, 0.16f, 1, 2), "<", 18, false);
  m.nextButton = CaptionButton(Region("Next", bar->transform(), 0.84f, 0, 1, 1, 2), ">", 18, false);
  RectTransform* numbers = Region("Numbers", bar->transform(), 0.18f, 0, 0.82f, 1, 2);
  m.pageBar = Row(numbers, 6);
  // Keeps a short run of page numbers in the middle of the bar. Row returns only the transform, so
  // the layout is fetched again from the object.
  numbers->GetComponent<HorizontalLayoutGroup>()->childAlignment = TextAnchor::MiddleCenter;
  m.pageButtonTemplate = PageButtonTemplate(templates);
  m.tagTemplate = TagTemplate(templates);
}

// Below the cover, the work's texts one under the other at fixed heights.
Text* Line(Transform* content, const std::string& name, float top, float height, float size) {
  // Both vertical anchors lie on the content's top edge, so the offsets count downwards from there
  // as negative numbers, while the width follows the content less 6 units a side. For the title,
  // top 180 and height 30 give a rect from -180 to -210, just above the author's line at 212.
  RectTransform* rt = Region(name, content, 0, 1, 1, 1);
  rt->SetOffsetMax({-6, -top});
  rt->SetOffsetMin({6, -top - height});
  Text* text = Label(rt, "", size, TextAnchor::UpperLeft);
  return text;
}

// Install and Uninstall share the upper left quarter, the ad warning and the progress bar the
// upper right one, and the information text has the lower half. Whoever shows one of a pair has to
// hide the other. Each button has its own CanvasGroup, so they can be faded separately.
void WorkActions(game::WorkshopManager& m, RectTransform* actions) {
  Ref<game::WorkshopManager> self = &m;
  m.installButton = CaptionButton(Region("Install", actions->transform(), 0, 0.5f, 0.5f, 1, 4), "Install", 18, true);
  m.installGroup = m.installButton->gameObject()->AddComponent<CanvasGroup>();
  m.installButton->onClick += [self] {
    if (self) self->TryInstallWork();
  };
  m.uninstallButton = CaptionButton(Region("Uninstall", actions->transform(), 0, 0.5f, 0.5f, 1, 4), "Uninstall", 18, false);
  m.uninstallGroup = m.uninstallButton->gameObject()->AddComponent<CanvasGroup>();
  m.uninstallButton->onClick += [self] {
    if (self) self->UninstallWork();
  };
  RectTransform* ad = Region("Ad Warning", actions->transform(), 0.5f, 0.5f, 1, 1, 4);
  Label(ad, "An advertisement comes first", 12)->color = {1.0f, 0.8f, 0.3f, 1};
  m.adWarning = ad->gameObject();
  RectTransform* info = Region("Information", actions->transform(), 0, 0, 1, 0.5f, 4);
  m.informationText = Label(info, "", 14);
  m.informationGroup = info->gameObject()->AddComponent<CanvasGroup>();
  RectTransform* progress = Region("Progress", actions->transform(), 0.5f, 0.5f, 1, 1, 4);
  m.progressGroup = progress->gameObject()->AddComponent<CanvasGroup>();
  m.progressBar = widgets::Track("Bar", progress->transform(), {0, -10}, 200, 0, 1, false);
  // The slider only displays progress here, so the player must not be able to drag it.
  m.progressBar->SetInteractable(false);
  progress->gameObject()->SetActive(false);
}

// The page of the selected work, with its placeholder while none is picked.
void WorkPage(game::WorkshopManager& m, RectTransform* column) {
  widgets::Paint(column, kBody);
  // The hint and the page both fill the column, and the manager receives the two objects to switch
  // between them.
  RectTransform* none = Region("No Selection", column->transform(), 0, 0, 1, 1, 10);
  Label(none, "Pick a work to see\nits page here", 18);
  m.noSelectionPlaceholder = none->gameObject();
  RectTransform* page = Region("Work Page", column->transform(), 0, 0, 1, 1);
  m.workPage = page->gameObject();
  RectTransform* view = Region("View", page->transform(), 0, 0.22f, 1, 1, 6);
  m.workScroll = widgets::ScrollGrid(view, {0, 0}, {0, 0}, 40);
  RectTransform* content = m.workScroll->content.get();
  // The page's lines are placed by hand, so the grid of the scroll content gives way.
  Object::DestroyImmediate(content->gameObject()->GetComponent<GridLayoutGroup>());
  // The fitter has to go as well, or it could replace the fixed height set below. Both are removed
  // immediately, so neither gets a layout pass over the lines placed by hand.
  Object::DestroyImmediate(content->gameObject()->GetComponent<ContentSizeFitter>());
  // Must reach past the lowest line: the files text ends at 464 + 90 = 554, which leaves 6 units.
  // Raise it when a line is added or made taller, or the end cannot be scrolled into view.
  content->SetSizeDelta({0, 560});
  RectTransform* cover = Region("Cover", content->transform(), 0, 1, 1, 1);
  // Places the cover from 4 to 174 units below the top, 170 high, and so clear of the title at
  // 180.
  cover->SetOffsetMax({-6, -4});
  cover->SetOffsetMin({6, -174});
  widgets::Paint(Region("Back", cover->transform(), 0, 0, 1, 1), kCover)->raycastTarget = false;
  m.workCoverImage = widgets::Paint(Region("Picture", cover->transform(), 0, 0, 1, 1), Color::white());
  m.workCoverImage->preserveAspect = true;
  m.workCoverImage->raycastTarget = false;
  m.workTitleText = Line(content->transform(), "Title", 180, 30, 22);
  Text* author = Line(content->transform(), "Author", 212, 24, 16);
  m.workAuthorText = author;
  // The author's name is itself the button: the text is its target graphic and has to accept
  // pointer hits for the click to arrive.
  auto* click = author->gameObject()->AddComponent<Button>();
  author->raycastTarget = true;
  click->targetGraphic = author;
  m.workClickableName = author->gameObject()->AddComponent<game::WorkshopClickableName>();
  Ref<game::WorkshopClickableName> name = m.workClickableName;
  click->onClick += [name] {
    if (name) name->TryOpenProfile();
  };
  // These slots have fixed tops and heights, so a long text does not push the next one down. Tags
  // run from 262 to 306 and the description from 310 to 460; changing one height means shifting
  // every line after it.
  m.workTypeText = Line(content->transform(), "Type", 238, 22, 15);
  m.workTagsText = Line(content->transform(), "Tags", 262, 44, 15);
  m.workDescriptionText = Line(content->transform(), "Description", 310, 150, 15);
  m.workFilesText = Line(content->transform(), "Files", 464, 90, 14);
  // The actions hang from the page and not from the scroll content, so the buttons stay in place
  // while the texts scroll.
  WorkActions(m, Region("Actions", page->transform(), 0, 0, 1, 0.22f, 4));
}

// The panels over the window's body: loading, no connection and no answer.
void StatePanels(game::WorkshopManager& m, RectTransform* body) {
  RectTransform* loading = Region("Loading", body->transform(), 0.3f, 0.4f, 0.7f, 0.6f);
  widgets::Paint(loading, kBody);
  Label(Region("Text", loading->transform(), 0, 0.5f, 1, 1), "Loading the workshop...", 18);
  m.loadingGroup = loading->gameObject()->AddComponent<CanvasGroup>();
  m.loadingSlider = widgets::Track("Bar", loading->transform(), {20, -80}, 420, 0, 1, false);
  m.loadingSlider->SetInteractable(false);

  // Both error panels take the same rect, and the manager holds each one's object to show them
  // separately.
  RectTransform* offline = Region("Connection Error", body->transform(), 0.2f, 0.3f, 0.8f, 0.7f);
  widgets::Paint(offline, kBody);
  // The size tag sets the second line at 70 percent of 22, about 15 units.
  Label(Region("Text", offline->transform(), 0, 0, 1, 1, 16),
        "No internet connection\n<size=70%>Connect and open the workshop again.</size>", 22);
  m.connectionErrorPanel = offline->gameObject();

  RectTransform* server = Region("Server Error", body->transform(), 0.2f, 0.3f, 0.8f, 0.7f);
  widgets::Paint(server, kBody);
  Label(Region("Text", server->transform(), 0, 0, 1, 1, 16),
        "The workshop server is not answering.\nPlease try again later.", 20);
  m.serverErrorPanel = server->gameObject();
}

// A dialogue that belongs to the window: the scene's own dialogue stays the registered one.
game::DialogueManager* WindowDialogue(Transform* parent) {
  GameObject* root = GameObject::Create("Workshop Dialogue", parent);
  // The root is inactive while the panel is built, so that the dialogue manager finds isInstance
  // already false when it wakes. Clearing the flag after activation could be too late to keep it
  // from registering. As the parent window is inactive too, the last SetActive only lets the
  // dialogue wake along with the window.
  root->SetActive(false);
  BuildDialoguePanel(*root);
  auto* dialogue = root->GetComponent<game::DialogueManager>();
  dialogue->isInstance = false;
  root->SetActive(true);
  return dialogue;
}

}  // namespace

void BuildWorkshopScreen(const WorkshopEndpoints& endpoints) {
  // A second call while the workshop exists builds nothing, and the endpoints it was given are
  // ignored.
  if (game::WorkshopStateManager::isLoaded) return;
  TextSprites::Register("Downloads", DownloadsSprite());
  Canvas* canvas = widgets::ScaledCanvas("Workshop Canvas", 400);
  Transform* root = canvas->transform();
  GameObject* windowObject = Region("Workshop", root, 0, 0, 1, 1)->gameObject();
  // Switched off before any component is added, so the loader and the manager do not wake until
  // the window is opened, when the fields assigned below are filled in.
  windowObject->SetActive(false);
  // The client first, so that it is awake when the window's opening calls it.
  auto* loader = windowObject->AddComponent<game::WorkshopDataLoader>();
  loader->baseUrl = endpoints.baseUrl;
  loader->apiKey = endpoints.apiKey;
  auto* m = windowObject->AddComponent<game::WorkshopManager>();
  m->dataLoader = loader;

  RectTransform* backdrop = Region("Background", windowObject->transform(), 0, 0, 1, 1);
  widgets::Paint(backdrop, kDim);
  m->background = backdrop->gameObject()->AddComponent<CanvasGroup>();
  // The window opens to 1.1 times its size, so it keeps clear of the screen's edges here.
  RectTransform* window = Region("Window", windowObject->transform(), 0.065f, 0.08f, 0.935f, 0.92f);
  widgets::Paint(window, {0.13f, 0.15f, 0.2f, 0.98f});
  m->window = window->transform();
  Transform* templates = Region("Templates", window->transform(), 0, 0, 0, 0)->transform();
  // Must be inactive before the page builders fill it, so that the templates are neither drawn nor
  // awake while they are put together.
  templates->gameObject()->SetActive(false);

  RectTransform* header = Region("Header", window->transform(), 0, 0.9f, 1, 1, 6);
  Header(*m, header);
  RectTransform* body = Region("Body", window->transform(), 0, 0, 1, 0.9f, 6);
  RectTransform* main = Region("Main Page", body->transform(), 0, 0, 1, 1);
  m->mainPage = main->gameObject();
  Browser(*m, Region("Browser", main->transform(), 0, 0, 0.64f, 1), templates, endpoints);
  RectTransform* column = Region("Work Column", main->transform(), 0.65f, 0, 1, 1);
  // The work page gets a region of its own inside the column, so it can be hidden without hiding
  // the author panel that shares the column.
  RectTransform* workColumn = Region("Work", column->transform(), 0, 0, 1, 1);
  WorkPage(*m, workColumn);
  BuildAuthorPanel(*m, column, workColumn->gameObject());
  BuildInstallsPage(*m, Region("Installed Page", body->transform(), 0, 0, 1, 1), templates);
  BuildHelpPage(*m, Region("Help Page", body->transform(), 0, 0, 1, 1));
  // Comes after the three pages, because later siblings are drawn on top and these panels have to
  // cover whichever page is open.
  StatePanels(*m, body);
  // Parented beside the Window region and after it, so the dialogue covers the header too and does
  // not take on the scale of the opening window.
  m->dialogue = WindowDialogue(windowObject->transform());

  // The owner sits on the canvas and not on the window, so it stays active while the window is
  // closed.
  auto* owner = canvas->gameObject()->AddComponent<game::WorkshopStateManager>();
  owner->workshopObject = windowObject;
  owner->workshopManager = m;
}

}  // namespace content
