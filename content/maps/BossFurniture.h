#pragma once
#include <functional>
#include <memory>
#include <string>

#include "content/scenes/PhysicsLayers.h"
#include "content/sounds/FightMusic.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"
#include "engine/base/Vec3.h"

namespace engine {
class AudioSource;
class GameObject;
class Material;
class Slider;
class Sprite;
class Text;
class Volume;
class Collider2D;
}  // namespace engine

namespace game {
class BossHealthbar;
class FightMusicManager;
}  // namespace game

namespace content {

// What every boss map puts around its fight.

// Layer masks of the boss fights: the ground lies on the ground layer, what a boss's
// strikes meet on the default one; fallen boss parts stand on their own layer and are
// never struck.
inline constexpr int32_t kBossGroundMask = (1 << 0) | (1 << kGroundLayer);
inline constexpr int32_t kBossTargetMask = 1 << 0;

// The bar at the top of the screen with its two captions; the bar starts hidden.
struct BossBar {
  engine::GameObject* canvas = nullptr;
  engine::Slider* slider = nullptr;
  engine::Text* name = nullptr;
  engine::Text* line = nullptr;
};
BossBar AddBossBar();

// The bar at the top of the screen with the boss's name and line, hidden until the boss
// fills it; it fades out through its canvas group.
game::BossHealthbar* AddBossHealthbar(const std::string& name, const std::string& description);

// The fight's music on its own source, both disabled until the fight begins.
struct FightMusicHost {
  game::FightMusicManager* music = nullptr;
  engine::AudioSource* source = nullptr;
};
FightMusicHost AddFightMusic(const FightMood& mood);

// A global post-processing volume with the vignette and chromatic aberration the bosses
// drive, both at 0.
engine::Volume* AddBossScreenEffects();

// The end of a fight: a banner over the screen with the victory line, hidden.
engine::GameObject* AddOutroCanvas(const std::string& title, const std::string& line);

// A part of a boss: a sprite with a trigger-free collider that bullets and blasts meet,
// whose hits (the hit reaction's damage) go to `onDamage`.
engine::GameObject* AddBossPart(const std::string& name, engine::GameObject* parent, std::shared_ptr<engine::Sprite> sprite,
                                engine::Vec3 local, int order, std::function<void(int)> onDamage);

// The boss's own copy of the dissolving material, its "_DissolveFade" run from 1 to 0.
std::shared_ptr<engine::Material> BossDissolveMaterial();
inline constexpr const char* kBossDissolveProperty = "_DissolveFade";

// A material whose "_Dissolve" eats the picture away in blotches as it runs from 0 to 1.
std::shared_ptr<engine::Material> FieldDissolveMaterial();

// A small glowing disc of `color`, `size` units across.
std::shared_ptr<engine::Sprite> GlowSprite(engine::Color color, float size);

// A one-shot effect template (a short burst of particles that removes itself), made once.
engine::GameObject* BurstTemplate(const std::string& name, engine::Color color, int count);

}  // namespace content
