#pragma once

namespace content {

// Template names of the catalogue props.
inline constexpr const char* kWoodenCrate = "Wooden Crate";
inline constexpr const char* kMetalBarrel = "Metal Barrel";
inline constexpr const char* kBrick = "Brick";
inline constexpr const char* kGlassPane = "Glass Pane";
inline constexpr const char* kLamp = "Lamp";
inline constexpr const char* kFlickeringLamp = "Flickering Lamp";

// Registers the props' templates: a painted sprite, a body, a collider traced from the
// sprite, a physics surface and the physical object component with its material and
// collision sounds. The lamps add their bulb, their glow with a point light, a bulb that breaks, and activation;
// the flickering lamp dims now and then while lit.
void RegisterPropTemplates();

}  // namespace content
