#pragma once

namespace content {

// The custom-map builder of the play scene, with the element kinds that maps are made
// of (by index: ground, wall, water, background).
void AddCustomMapLoader();

}  // namespace content
