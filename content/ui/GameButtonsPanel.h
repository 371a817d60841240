#pragma once

namespace engine {
class Transform;
}

namespace content {

// The on-screen game buttons of a play scene: a column of pages at the right edge with
// its paging arrows, and the switch above it that shows and hides the column. Signal
// sources bind their buttons here through their "Bind button" entry.
void BuildGameButtonsPanel(engine::Transform* canvas);

}  // namespace content
