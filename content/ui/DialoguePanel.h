#pragma once

namespace engine {
class GameObject;
}

namespace content {

inline constexpr const char* kDialoguePanel = "Dialogue Panel";
inline constexpr const char* kNoFileChooserText =
    "No file chooser was found on this computer. Install zenity or kdialog to pick files.";

// The modal dialogue's template: a full-screen root carrying the DialogueManager, and
// under it the window (a dimmed backdrop that catches every press, and the box that
// scales in) with the message line, the input group and two buttons. Instantiate it under
// a canvas; the window starts hidden. Registering it also lets the dialogue say so when a
// file pick finds no chooser on the desktop.
void RegisterDialoguePanel();
void BuildDialoguePanel(engine::GameObject& root);

}  // namespace content
