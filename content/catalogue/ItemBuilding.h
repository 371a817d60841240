#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "content/sprites/Painter.h"
#include "engine/base/Vec2.h"
#include "game/core/ItemCategory.h"
#include "game/core/MaterialType.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace game {
class ParameterBehaviour;
class Thing;
}

namespace content {

// Steps every code-built catalogue item shares.

// A painted sprite at the props' pixel density.
std::shared_ptr<engine::Sprite> PaintItemSprite(int width, int height, const Painter::Shader& shade);
// Props are drawn a few dozen pixels across: an outline within 0.6 of a pixel of the
// picture looks as round as the picture, and keeps a ball or a ring at a handful of
// convex pieces (the finest outline gave a ring forty).
constexpr float kPropOutlineTolerancePixels = 0.6f;

// The sprite, a body of `mass` kg, a collider traced from the sprite (within
// `outlineTolerancePixels` of its edge; 0 for the finest outline) and the physical object
// of `material` with its collision sounds.
void BuildItemBody(engine::GameObject& root, std::shared_ptr<engine::Sprite> sprite, game::MaterialType material,
                   float mass, float outlineTolerancePixels = 0.0f);
// Lets hands hold the item: they grip it at `grip` (local units from the object's origin).
game::Thing* MakeHoldable(engine::GameObject& root, engine::Vec2 grip = {0, 0});
// The item's number parameter, shown as `caption`, at `value` within [min, max].
game::ParameterBehaviour* NumberParameter(engine::GameObject& root, const char* caption, float value, float min,
                                         float max);
// An item drawn with several sprites keeps them stacked in order when the player (or a
// restored scene) sets its sorting order: all of them follow its own renderer.
void GroupLayers(engine::GameObject& root);
// Enters the template `name` in the catalogue under `id` (unless the id is taken).
void AddCatalogueItem(int32_t id, const char* name, const std::string& description,
                      std::shared_ptr<engine::Sprite> icon, game::ItemCategory category);

}  // namespace content
