#pragma once
#include <string>

#include "engine/ui/TextAnchor.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {
class WorkshopDataLoader;
class WorkshopManager;
}  // namespace game

namespace content {

// Where the workshop's requests go: the service's address and key (OnlineServices.h).
struct WorkshopEndpoints {
  std::string baseUrl;
  std::string apiKey;
  std::string coversEndPoint;
};

// The workshop window on a canvas of its own that outlives scene loads: its owner
// (WorkshopStateManager) on the canvas and, under it, the window with its controller and
// client, the browser with filters, tags, cards and the page bar, the work page, the
// installed-content page, the help questions, the author panel, the loading, connection
// and server panels and a modal dialogue of its own. The window starts closed.
void BuildWorkshopScreen(const WorkshopEndpoints& endpoints);

namespace workshopui {

// Pieces the window's pages share.
engine::RectTransform* Region(const std::string& name, engine::Transform* parent, float x0, float y0, float x1,
                              float y1, float margin = 0);
engine::Text* Label(engine::RectTransform* rt, const std::string& s, float size,
                   engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// A button filled with `fill`, its caption centred.
engine::Button* CaptionButton(engine::RectTransform* rt, const std::string& caption, float size, bool accent);

// The installed-content page, the help page and the author panel (WorkshopPages.cpp).
void BuildInstallsPage(game::WorkshopManager& manager, engine::RectTransform* page, engine::Transform* templates);
void BuildHelpPage(game::WorkshopManager& manager, engine::RectTransform* page);
void BuildAuthorPanel(game::WorkshopManager& manager, engine::RectTransform* column, engine::GameObject* workColumn);

}  // namespace workshopui

}  // namespace content
