/*
 * Keeps a chosen index into a list of options and builds the popup for choosing another. Showing
 * creates two objects under the root canvas, a full-size blocker and a list with one button per
 * option; a click on either ends in Hide, which destroys both. The index changes through Set or
 * ClearOptions, and each change is followed by a caption refresh.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr float kItemPadding = 8.0f;

RectTransform* NewRect(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  return go->AddComponent<RectTransform>();
}

// Places a rectangle under `parent` so that it covers the given world corners.
void CoverWorld(RectTransform* rt, Vec3 worldMin, Vec3 worldMax) {
  // The rectangle must already have a parent, since the corners are converted into that parent's
  // space.
  Transform* parent = rt->transform()->parent();
  Vec3 lo = parent->InverseTransformPoint(worldMin), hi = parent->InverseTransformPoint(worldMax);
  rt->SetPivot({0, 0});
  rt->SetSizeDelta({std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)});
  Rect pr = rt->parentRect();
  // The anchored position counts from the anchor, not from the parent's origin. With a parent
  // spanning -400 to 400 and an anchor at 0.5, the anchor lies at -400 + 800 * 0.5 = 0.
  Vec2 anchorAt = pr.min() + Vec2::Scale(pr.size(), rt->anchorMin());
  rt->SetAnchoredPosition(Vec2{std::min(lo.x, hi.x), std::min(lo.y, hi.y)} - anchorAt);
}
}  // namespace

void Dropdown::Set(int v, bool notify) {
  int n = static_cast<int>(options.size());
  v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
  // The caption is still refreshed for an unchanged index, because the option behind it may have
  // been edited; the event stays silent.
  if (v == value_) {
    RefreshShownValue();
    return;
  }
  value_ = v;
  RefreshShownValue();
  if (notify) onValueChanged(value_);
}

void Dropdown::RefreshShownValue() {
  // The options are public and can shrink without the index following, so an index past the end
  // shows an empty caption.
  const DropdownOption* o = value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
  if (Text* t = captionText.get()) t->text = o ? o->text : "";
  if (Image* i = captionImage.get()) {
    i->sprite = o ? o->image : nullptr;
    i->SetEnabled(i->sprite != nullptr);
  }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

// Resets the index to 0 without firing onValueChanged.
void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) Show();
}

void Dropdown::BuildItem(Transform* list, int index, float width) {
  const DropdownOption& o = options[static_cast<size_t>(index)];
  RectTransform* item = NewRect("Item " + std::to_string(index) + ": " + o.text, list);
  item->SetAnchors({0, 1}, {0, 1});
  item->SetPivot({0, 1});
  item->SetSizeDelta({width, itemHeight});
  // The pivot and anchors are at the top left, so rows go down with negative y: at a height of 28,
  // item 2 starts at -56.
  item->SetAnchoredPosition({0, -itemHeight * static_cast<float>(index)});
  auto* bg = item->gameObject()->AddComponent<Image>();
  bg->color = index == value_ ? selectedItemColor : listColor;
  auto* button = item->gameObject()->AddComponent<Button>();
  button->onClick += [this, index] {
    SetValue(index);
    Hide();
  };
  float x = kItemPadding;
  if (o.image) {
    RectTransform* icon = NewRect("Icon", item->transform());
    icon->SetAnchors({0, 0.5f}, {0, 0.5f});
    icon->SetPivot({0, 0.5f});
    icon->SetSizeDelta({itemHeight - 8, itemHeight - 8});
    icon->SetAnchoredPosition({x, 0});
    auto* img = icon->gameObject()->AddComponent<Image>();
    img->sprite = o.image;
    img->preserveAspect = true;
    img->raycastTarget = false;
    // At a height of 28 the icon is 20 wide and covers 8 to 28, and the label starts at 36, which
    // leaves a gap of 8.
    x += itemHeight;
  }
  RectTransform* label = NewRect("Label", item->transform());
  label->Stretch();
  label->SetOffsetMin({x, 0});
  auto* text = label->gameObject()->AddComponent<Text>();
  text->text = o.text;
  text->fontSize = fontSize;
  text->color = itemTextColor;
  text->alignment = TextAnchor::MiddleLeft;
  text->raycastTarget = false;
}

void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled()) return;
  Canvas* canvas = GetComponentInParent<Canvas>();
  RectTransform* own = rectTransform();
  if (!canvas || !own) return;
  Transform* root = canvas->rootCanvas()->transform();

  // The blocker is made before the list, so that the list lies in front of it and gets the clicks
  // on its items.
  RectTransform* blocker = NewRect("Blocker", root);
  blocker->Stretch();
  auto* shade = blocker->gameObject()->AddComponent<Image>();
  shade->color = Color::clear();
  blocker->gameObject()->AddComponent<Button>()->onClick += [this] { Hide(); };
  blocker_ = blocker->gameObject();

  auto corners = own->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
  float n = static_cast<float>(options.size());
  RectTransform* list = NewRect("Dropdown List", root);
  Vec3 top = corners[0];
  // Item heights are in the root canvas's units while the corners are in world space, so the total
  // height is converted before the two are combined.
  Vec3 size = root->TransformVector({0, itemHeight * n, 0});
  // The span runs from the dropdown's bottom-left corner, lowered by the list's height, to its
  // bottom-right corner: the list hangs from the bottom edge and is as wide as the dropdown.
  CoverWorld(list, top - Vec3{0, size.y, 0}, corners[3]);
  list->gameObject()->AddComponent<Image>()->color = listColor;
  for (int i = 0; i < static_cast<int>(options.size()); ++i) BuildItem(list->transform(), i, list->rect().width);
  list_ = list->gameObject();
}

// Does nothing when the list is closed, since both references are then null.
void Dropdown::Hide() {
  if (GameObject* l = list_.get()) Object::Destroy(l);
  if (GameObject* b = blocker_.get()) Object::Destroy(b);
  list_ = nullptr;
  blocker_ = nullptr;
}

void Dropdown::OnDisable() {
  // The list and blocker live under the root canvas, not under this object, so disabling the
  // dropdown would otherwise leave them on screen.
  Hide();
  Selectable::OnDisable();
}

}  // namespace engine
