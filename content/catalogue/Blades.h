#pragma once
#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine
namespace game {
class SharpBehaviour;
}

namespace content {

inline constexpr int32_t kKnifeId = 727;
inline constexpr int32_t kSwordId = 728;
inline constexpr int32_t kChainsawId = 729;
inline constexpr int32_t kSoulStaffId = 730;

// Blades on the melee page: a knife and a sword that stab into bodies, and the chainsaw
// that cuts through them while its motor runs; the soul staff and its beam.
void RegisterBlades();

// An item of `look` whose upper `bladeLength` stabs and whose lower `handleLength` is held;
// its point is the child "Point" at the top.
game::SharpBehaviour* Blade(engine::GameObject& root, std::shared_ptr<engine::Sprite> look, float bladeLength,
                            float handleLength, float width, float mass);

}  // namespace content
