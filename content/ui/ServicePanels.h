#pragma once

namespace engine {
class Transform;
}

namespace game {
class ColorPickerManager;
class InspectManager;
class StatsDisplay;
class WorldNotificationManager;
}  // namespace game

namespace content {

inline constexpr const char* kWorldNotification = "World Notification";

// The floating label of a world notification: a small world-space canvas whose root
// carries the text, scaled from canvas units down to world units.
void RegisterWorldNotification();
// The scene's notification service over the registered label template.
game::WorldNotificationManager* BuildNotificationService();

// The stats overlay in the top-left corner of `canvas`; it shows itself when the stats
// option is on.
game::StatsDisplay* BuildStatsOverlay(engine::Transform* canvas);

// The autosave's sign at the bottom of `canvas`: four dots that turn while "Saving" shows;
// the scene's autosave fades it in and out around each write.
void BuildAutosaveIcon(engine::Transform* canvas);

// "Restoring objects: n/total" above the autosave's sign while a rebuilt pile joins the
// world a few bodies per physics step (the spawner's StaggeredJoin).
void BuildRestoreProgress(engine::Transform* canvas);

// The shared colour-picker panel, centred on `canvas`: a preview, red, green and blue
// sliders, and the confirm and cancel buttons. It starts hidden.
game::ColorPickerManager* BuildColorPickerPanel(engine::Transform* canvas);

// The body-part inspector on the right of `canvas`: the part's picture, health and
// oxygen bars, the blood level and a close button. It starts hidden.
game::InspectManager* BuildInspectorPanel(engine::Transform* canvas);

}  // namespace content
