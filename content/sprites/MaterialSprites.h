#pragma once
#include <cstdint>
#include <memory>

#include "engine/base/Color.h"
#include "engine/render/Sprite.h"
#include "game/core/MaterialType.h"

namespace content {

// Outlines the material painter fills.
enum class PropShape {
  Box,        // a plain rectangle
  Rounded,    // a rectangle with corners rounded by a quarter of the short side
  Disc,       // an ellipse filling the box
  Capsule,    // a rectangle with round ends on its long axis
  Wedge,      // a right triangle standing on its bottom edge, upright side on the left
  Ring,       // a disc with a hole of half its size
  Arch,       // a block with a half-round notch cut from its bottom edge
  Frame,      // a hollow rectangle: a band of kPropFrameRimPixels round an open middle
};

// How one prop looks: its outline and size in pixels, its material's surface in a base
// colour, and a seed that varies grain, speckle and scratches between props.
struct PropLook {
  PropShape shape = PropShape::Box;
  int width = 16;
  int height = 16;
  game::MaterialType material = game::MaterialType::Other;
  engine::Color color;
  uint32_t seed = 1;
};

// Width in pixels of the darker or framing band along a prop's outline.
inline constexpr int kPropRimPixels = 2;
// Width in pixels of a frame's bars.
inline constexpr int kPropFrameRimPixels = 4;

// Paints the look into a readable sprite at kPropPixelsPerUnit (its outline becomes the
// collider). The same look gives the same pixels on every run. A box's rim is its
// sprite's border, so nine-slice drawing keeps it thin when the box is stretched; so are
// a frame's bars.
std::shared_ptr<engine::Sprite> PaintMaterialProp(const PropLook& look);

}  // namespace content
