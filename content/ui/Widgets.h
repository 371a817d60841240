#pragma once
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace game {
class Joystick;
}

namespace content::widgets {

// Opaque: a window covers what lies under it, the tool bar's captions too.
inline const engine::Color kPanel{0.11f, 0.13f, 0.17f, 1};
inline const engine::Color kTrack{0.24f, 0.27f, 0.33f, 1};
inline const engine::Color kInk{0.93f, 0.94f, 0.96f, 1};
inline const engine::Color kAccent{0.27f, 0.55f, 0.95f, 1};

// The spawn menu's width along the left edge, in the units of a canvas that keeps the
// 720-unit height of the reference screen (ControlCanvas).
inline constexpr float kSpawnMenuWidth = 360;
// Room kept between a control and the screen's edge or the spawn menu.
inline constexpr float kControlMargin = 24;

// A rectangle of `size` hung from `anchor` of its parent (its pivot there too), offset by `at`.
engine::RectTransform* Placed(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                              engine::Vec2 size, engine::Vec2 at);
engine::Image* Paint(engine::RectTransform* rt, engine::Color c);
// A label on `go` that lets presses through to what lies under it.
engine::Text* Caption(engine::GameObject* go, const std::string& s, float size,
                      engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
engine::Button* TextButton(engine::Transform* parent, const std::string& caption, engine::Color c, engine::Vec2 anchor,
                           engine::Vec2 size, engine::Vec2 at);
// A box with a check mark and a label at its right, `width` wide, its top left at `at`.
engine::Toggle* CheckBox(engine::Transform* parent, const std::string& label, engine::Vec2 at, float width);
// Makes `view` a clipped vertical scroll view whose content lays its children out as a
// grid of `cell`-sized cells and grows with them; returns the view's scroll component.
engine::ScrollRect* ScrollGrid(engine::RectTransform* view, engine::Vec2 cell, engine::Vec2 spacing,
                               float scrollSensitivity);
// A horizontal bar from `min` to `max` with a handle, its top left at `at`.
engine::Slider* Track(const std::string& name, engine::Transform* parent, engine::Vec2 at, float width, float min,
                      float max, bool wholeNumbers);

// An overlay canvas scaled from a 1280 x 720 reference, drawn in `order`.
engine::Canvas* ScaledCanvas(const std::string& name, int order);

// An overlay canvas that keeps the reference screen's height on any aspect, as the spawn
// menu does, so that controls placed in it can keep clear of the menu: a remote-control panel.
engine::Canvas* ControlCanvas(const std::string& name, int order);
// Back (Escape) presses `button` while it is the topmost such button shown: a window's
// close button, so Back shuts the window in front before it leaves the scene.
engine::Button* ClosesOnBack(engine::Button* button);

// The body and drone controls: over the tool bar (30), under the context menu (45), the
// service windows and tutorials (90) and the dialogue (100), which must cover them.
inline constexpr int kControlOrder = 42;

// An on-screen joystick: a pad of `size` units (kStickPadSize unless given) with its knob,
// hung from `anchor`, offset by `at`.
inline constexpr float kStickPadSize = 200;
game::Joystick* StickPad(engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 at, float size = kStickPadSize);
// The stick at the bottom left, right of the spawn menu, and the one at the bottom right.
game::Joystick* LeftStickPad(engine::Transform* parent);
game::Joystick* RightStickPad(engine::Transform* parent);

}  // namespace content::widgets
