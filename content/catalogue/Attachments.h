#pragma once
#include <cstdint>

namespace engine {
class GameObject;
}
namespace game {
class WeaponBehaviour;
}

namespace content {

inline constexpr int32_t kScopeId = 711;
inline constexpr int32_t kLaserSightId = 712;
inline constexpr int32_t kSilencerId = 713;
inline constexpr int32_t kShockAmmoId = 714;
inline constexpr int32_t kMinigunId = 715;
inline constexpr int32_t kIncendiaryAmmoId = 740;
inline constexpr int32_t kGasAmmoId = 741;
inline constexpr int32_t kRandomAmmoId = 742;

// The slot ids firearms offer and attachments match.
inline constexpr int32_t kSightSlot = 1;
inline constexpr int32_t kUnderBarrelSlot = 2;
inline constexpr int32_t kMuzzleSlot = 3;
inline constexpr int32_t kAmmoSlot = 4;

// A firearm's four slots: a sight on top, an under-barrel rail, the muzzle and the
// magazine well, placed from the muzzle point.
void AddAttachmentSlots(engine::GameObject& root, game::WeaponBehaviour& gun, float muzzleX, float muzzleY);

// Firearm attachments (a scope, a laser sight, a silencer, magazines of shock, incendiary,
// gas and random rounds) and the minigun, on the firearms page.
void RegisterAttachments();

}  // namespace content
