#pragma once

namespace engine {
class GameObject;
}

namespace content {

inline constexpr const char* kDialoguePanel = "Dialogue Panel";

// The modal dialogue's template: a full-screen root carrying the DialogueManager, and
// under it the window (a dimmed backdrop that catches every press, and the box that
// scales in) with the message line, the input group and two buttons. Instantiate it under
// a canvas; the window starts hidden.
void RegisterDialoguePanel();
void BuildDialoguePanel(engine::GameObject& root);

}  // namespace content
