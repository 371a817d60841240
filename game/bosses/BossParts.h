#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenHandle.h"

namespace game {

// Small moves every boss makes with its parts.
namespace BossParts {

// The collision layer of boss parts that came off and must no longer hit the map.
constexpr int kFallenLayer = 7;

// White, then toward `color` over half of `seconds` and back to white over the other half.
void Flash(engine::SpriteRenderer* sprite, engine::Color color, float seconds);

// Lets a part fall from its boss: unparented where it is, given a body with
// `gravityScale` when it has none, pushed up and a little sideways by a random impulse in
// `impulseRange` and spun by a random torque impulse in `torqueRange`.
void Drop(engine::Transform* part, float gravityScale, engine::Vec2 impulseRange, engine::Vec2 torqueRange);

// Runs `property` of each material from 1 to 0 over `seconds` (game time
// unless `realTime`), calling `done` at the end.
engine::TweenHandle Dissolve(std::vector<std::shared_ptr<engine::Material>> materials, const std::string& property, float seconds,
                             std::function<void()> done, bool realTime = false);

// A random value between a range's x and y.
float Between(engine::Vec2 range);

}  // namespace BossParts

}  // namespace game
