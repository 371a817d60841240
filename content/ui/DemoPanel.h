#pragma once

namespace engine {
class Canvas;
}

namespace content {

// A screen-space panel holding one of each interface control (title with rich text and
// an inline sprite, button, toggle group, slider, scroll bar, scroll view, number
// field, drop-down, progress image, raw image), for seeing the toolkit at work.
engine::Canvas* BuildDemoPanel();

}  // namespace content
