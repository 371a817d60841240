#pragma once
#include <memory>

#include "game/core/MaterialType.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace content {

// Template names of the effects that burning and breaking props spawn.
inline constexpr const char* kFireEffect = "Fire";
inline constexpr const char* kGlassShards = "Glass Shards";

// The fire and shard templates and the glow and dissolve shaders. Calling it again adds
// nothing twice.
void RegisterPropEffects();

// The shared dissolve material: pixels vanish in glowing blotches as its _DissolveFade
// falls from 1 to 0. Renderers take their own copy to fade alone.
std::shared_ptr<engine::Material> BurnMaterial();
// A material of a sprite shader made from its fragment stage (named by its "#pragma name"),
// with the sprites' own vertex stage; make each once, as each shader registers once.
std::shared_ptr<engine::Material> SpriteShaderMaterial(const char* name, const char* fragment);
// Soft additive discs: the look of flames, sparks and glows.
std::shared_ptr<engine::Material> GlowParticleMaterial();
// The scene-wide material of hot metal's glow overlay.
std::shared_ptr<engine::Material> HeatGlowMaterial();
// The scene-wide material of electricity: crackling arcs over live objects and cables.
std::shared_ptr<engine::Material> ElectricityMaterial();

// Keeps a stretched box prop's rim (its sprite's border) as thin as it is painted: the
// renderer draws with the shared nine-slice material and NineSliceByTransform feeds it.
void MakeNineSliced(engine::GameObject& root);

// Gives a template with a sprite its fire: it lights at its ignition temperature, burns
// with the fire effect and chars into a darkened copy of its sprite.
void MakeFlammable(engine::GameObject& root);
// Gives a glass template its breaking: a knock a little harder than setting it down
// shatters it with a crash into loose shards (debris), and with the fracture option into
// pieces as well.
void MakeShatterable(engine::GameObject& root, float mass);
// Lets piercing shots, blasts and beams pass through a prop of a soft material (wood,
// glass, plastic), spending force by how hard it is; metal and stone stop them.
void MakeSoft(engine::GameObject& root, game::MaterialType material);

}  // namespace content
