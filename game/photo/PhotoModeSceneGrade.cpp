/*
 * Evaluates the engine's volumes at one point and copies the resulting effect strengths into a
 * plain struct. Effects absent from the stack keep their zero defaults, so the result is usable as
 * a baseline even on a map with no volumes.
 */
#include "game/photo/PhotoModeSceneGrade.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/object/Transform.h"
#include "engine/render/Bloom.h"
#include "engine/render/ChromaticAberration.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/ColorLookup.h"
#include "engine/render/FilmGrain.h"
#include "engine/render/LensDistortion.h"
#include "engine/render/Vignette.h"
#include "engine/render/VolumeStack.h"
#include "engine/render/WhiteBalance.h"

namespace game {

// Uses a local stack, so the evaluation leaves no state behind in this class. A null trigger reads
// the grade at the world origin.
PhotoModeSceneGrade PhotoModeSceneGrade::Resolve(const engine::Transform* trigger, int layerMask) {
  PhotoModeSceneGrade g;
  try {
    engine::VolumeStack stack;
    engine::Vec3 p = trigger ? trigger->position() : engine::Vec3{};
    // Volumes are looked up in the plane; the trigger's z plays no part.
    stack.Update({p.x, p.y}, layerMask);
    if (auto* c = stack.GetComponent<engine::ColorAdjustments>()) {
      g.saturation = c->saturation;
      g.contrast = c->contrast;
    }
    if (auto* c = stack.GetComponent<engine::WhiteBalance>()) {
      g.temperature = c->temperature;
      g.tint = c->tint;
    }
    if (auto* c = stack.GetComponent<engine::Vignette>()) g.vignette = c->intensity;
    if (auto* c = stack.GetComponent<engine::FilmGrain>()) g.grain = c->intensity;
    if (auto* c = stack.GetComponent<engine::Bloom>()) g.glow = c->intensity;
    if (auto* c = stack.GetComponent<engine::LensDistortion>()) g.lensDistortion = c->intensity;
    if (auto* c = stack.GetComponent<engine::ChromaticAberration>()) g.chromaticAberration = c->intensity;
    if (auto* c = stack.GetComponent<engine::ColorLookup>()) {
      // The struct shares ownership of the lookup texture, which therefore outlives the local
      // stack.
      g.lut = c->texture.value;
      g.lutContribution = c->contribution;
    }
  } catch (const std::exception& e) {
    // Values read before the exception are kept: if the vignette lookup throws, saturation and
    // temperature stay and the later fields remain zero.
    engine::Log::Warning(std::string("[PhotoMode] Could not read the scene grade: ") + e.what());
  }
  return g;
}

}  // namespace game
