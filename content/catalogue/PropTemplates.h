#pragma once

namespace content {

// Template names of the catalogue props.
inline constexpr const char* kWoodenCrate = "Wooden Crate";
inline constexpr const char* kMetalBarrel = "Metal Barrel";
inline constexpr const char* kBrick = "Brick";
inline constexpr const char* kGlassPane = "Glass Pane";
inline constexpr const char* kLamp = "Lamp";

// Registers the props' templates: a painted sprite, a body, a collider traced from the
// sprite, a physics surface and the physical object component with its material and
// collision sounds. The lamp adds its bulb, its glow with a point light, and activation.
void RegisterPropTemplates();

}  // namespace content
