#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "content/sprites/Painter.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

namespace engine {
class GameObject;
class Sprite;
class Text;
}  // namespace engine

namespace game {
class WaterBehaviour;
}

namespace content {

// Pieces the built-in maps build their worlds from.

// Drawing order of map scenery against the items (order 0).
inline constexpr int kSkyOrder = -120;
inline constexpr int kFarOrder = -110;
inline constexpr int kNearOrder = -60;
inline constexpr int kTerrainOrder = -20;
inline constexpr int kPropOrder = -5;
inline constexpr int kWaterOrder = 20;
// Water and zones stand on the layer the pointer ray passes through, so a press on an
// item inside them still reaches the item.
inline constexpr int kZoneLayer = 2;

// A painted sprite (row 0 at the bottom) at `pixelsPerUnit`, pivot as given.
std::shared_ptr<engine::Sprite> PaintMapSprite(int width, int height, float pixelsPerUnit,
                                               const Painter::Shader& shade, engine::Vec2 pivot = {0.5f, 0.5f});

// A terrain piece that blasts and bullets dig into, its lower left corner at `corner`.
engine::GameObject* AddTerrain(const std::string& name, std::shared_ptr<engine::Sprite> sprite, engine::Vec2 corner);
// The floor under the terrain that nothing digs through: its top at `topY`.
void AddBedrock(float topY, float halfWidth, engine::Color color);
// A picture without physics.
engine::GameObject* AddScenery(const std::string& name, std::shared_ptr<engine::Sprite> sprite, engine::Vec3 at,
                               int order);
// A sky from `horizon` up to `zenith` that moves with the view, behind everything.
void AddSkyGradient(engine::Color horizon, engine::Color zenith, float centreY);
// Makes `background` follow the camera by the given fractions, so it reads as far away.
void FollowCamera(engine::GameObject& background, float followX, float followY);

// A body of water `size` wide and deep, standing on `bottomCentre`; its level is its top.
game::WaterBehaviour* AddWaterBody(const std::string& name, engine::Vec2 bottomCentre, engine::Vec2 size,
                                   engine::Color tint);
// Water standing in a hollow of `terrain` (a piece from AddTerrain) up to `surfacePoint`,
// between the banks where the ground rises above that level; it follows the ground as
// blasts dig it.
game::WaterBehaviour* AddBasinWater(const std::string& name, engine::GameObject& terrain, engine::Vec2 surfacePoint,
                                    engine::Color tint);
// A box-shaped trigger zone on the zone layer, centred at `at`.
engine::GameObject* AddZone(const std::string& name, engine::Vec2 at, engine::Vec2 size);
// A static wall or slab with its picture tiled over it.
engine::GameObject* AddSolid(const std::string& name, engine::Vec2 centre, engine::Vec2 size, engine::Color color,
                             int order = kPropOrder);

// A caption standing in the world, centred on `at`, `height` world units tall.
engine::Text* AddWorldLabel(const std::string& text, engine::Vec2 at, float height, engine::Color color);

// A catalogue item put down as a spawn would: its id on the copy, entered in the registry.
engine::GameObject* PlaceItem(int32_t itemId, engine::Vec3 at, float angle = 0);

}  // namespace content
