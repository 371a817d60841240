#pragma once
#include <memory>

namespace engine {
class GameObject;
}

namespace game {
struct LoreComputerMessagesDatabase;
}

namespace content {

// The window of a lore computer on its own overlay canvas: the message list on the left,
// the chosen message's page on the right, "Back" and "Close" along the top. Returns the
// object carrying the window's controller; `prop` (the computer standing in the world)
// gets the part that opens the window when it is tapped.
engine::GameObject* BuildLoreComputerWindow(engine::GameObject& prop,
                                            std::shared_ptr<game::LoreComputerMessagesDatabase> messages);

}  // namespace content
