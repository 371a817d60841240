#include "content/scenes/Advertisements.h"

#include "engine/object/GameObject.h"
#include "engine/platform/LocalAdvertising.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/AdvertisementManager.h"
#include "game/shell/WarningText.h"

using namespace engine;

namespace content {

namespace {
// An interstitial every 15 to 24 spawns.
constexpr int kFewestSpawns = 15;
constexpr int kMostSpawns = 25;
constexpr Vec2 kIconSize{44, 44};

RectTransform* Corner(const std::string& name, Transform* parent) {
  auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
  rt->SetAnchors({1, 1}, {1, 1});
  rt->SetPivot({1, 1});
  rt->SetSizeDelta(kIconSize);
  // In the tool bar's last row (314 units under the top), left of its one button (pipe),
  // so it never sits on a button or on the world's own labels.
  rt->SetAnchoredPosition({-116, -312});
  return rt;
}

// The coloured square alone reads as a blank tile: it says what it warns of.
void AdCaption(Transform* icon) {
  auto* rt = GameObject::Create("Caption", icon)->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {1, 0});
  rt->SetPivot({0.5f, 0});
  rt->SetSizeDelta({0, 16});
  Text* text = rt->gameObject()->AddComponent<Text>();
  text->text = "AD";
  text->fontSize = 13;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {0.1f, 0.1f, 0.12f, 1};
  text->raycastTarget = false;
}
}  // namespace

void AddAdvertisements() {
  auto* ads = GameObject::Create("Advertisements")->AddComponent<game::AdvertisementManager>();
  ads->spawnTargetValues = {kFewestSpawns, kMostSpawns};
  // The second service, whose interstitial stands in when the first has none ready; on
  // this platform it is the local stand-in as the first one is.
  ads->fallbackAdvertising = std::make_shared<engine::LocalAdvertising>();
}

void AddAdWarning(Transform* canvas) {
  RectTransform* root = Corner("Ad Warning", canvas);
  auto* warning = root->gameObject()->AddComponent<game::WarningText>();
  RectTransform* icon = Corner("Icon", root->transform());
  icon->SetAnchoredPosition({0, 0});
  warning->_adIconObject = icon->gameObject();
  warning->_adIconImage = icon->gameObject()->AddComponent<Image>();
  warning->_adIconImage->raycastTarget = false;
  AdCaption(icon->transform());
  RectTransform* digit = Corner("Digit", root->transform());
  digit->SetAnchoredPosition({0, 0});
  Text* text = digit->gameObject()->AddComponent<Text>();
  text->fontSize = 30;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {1, 0.92f, 0.2f, 1};
  text->raycastTarget = false;
  warning->_text = text;
}

}  // namespace content
