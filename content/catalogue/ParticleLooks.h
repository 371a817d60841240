#pragma once
#include <memory>

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

namespace content {

// The looks of particles. A system given none draws each particle as a plain square, which
// reads as a block on screen wherever a player expects dust, a drop, a chip or a spark.
// Each step keeps the system's own counts, sizes, lifetimes and colours, and a texture sheet
// it already has (its own pictures stay); each returns the system it was given.

// Soft round puffs that thin out as they age: dust, smoke, steam, spray, mist.
engine::ParticleSystem* AsDust(engine::ParticleSystem* particles);
// Soft round drops that keep their strength until they die: blood, water, rain, snow.
engine::ParticleSystem* AsDrops(engine::ParticleSystem* particles);
// Small bright dots that glow over what is behind them and fade: sparks, embers, flames.
engine::ParticleSystem* AsSparks(engine::ParticleSystem* particles);
// Little hard-edged chips of uneven shape, each at its own angle: debris of wood, stone,
// metal, bone or glass, and torn bits of paper.
engine::ParticleSystem* AsChips(engine::ParticleSystem* particles);

// A white disc, full at its centre and falling to nothing at its rim without a step, sampled
// smoothly so it stays soft however large it is drawn.
std::shared_ptr<engine::Sprite> SoftDiscSprite();

}  // namespace content
