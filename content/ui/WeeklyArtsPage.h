#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

struct ServiceAddress;

// The menu's weekly arts page over the whole screen: its texts for offline, switched off
// and loading, a grid of the arts (picture, quoted text, author) and a Back button. It
// starts hidden; its loader asks the service the first time the page is shown.
engine::GameObject* BuildWeeklyArtsPage(engine::Transform* canvas, const ServiceAddress& address);

}  // namespace content
