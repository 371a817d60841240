#pragma once
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/object/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/WaterBehaviour.h"

namespace game {

// A pool of lava over a water body whose level is its surface: whatever stays in it is
// heated, bombs go off, and objects that lava can eat lose the pixels of their picture
// below the surface a few times a second, until nothing of them is left.
class LavaBehaviour : public engine::Behaviour {
 public:
  static constexpr float kLavaTemperature = 1000.0f;
  static constexpr float kConductance = 5.0f;
  // Pixels this close under the surface still stand.
  static constexpr float kSurfaceMargin = 0.1f;
  static constexpr float kDepth = 5.0f;

  engine::Ref<WaterBehaviour> waterBehaviour;
  int32_t minPixelsForColliderUpdate = 40;
  int32_t maxActiveSounds = 5;
  int32_t activeLavaSounds = 0;
  float soundInterval = 1.0f;
  float updateFrequency = 0.2f;
  engine::AudioClip::Ptr burnSound;
  // Renderers whose private texture was made; kept for the whole run. Keyed by instance
  // id, which is never reused: a new renderer at a dead one's address must still be met.
  static inline std::map<engine::InstanceId, bool> processedSprites;

  void Start() override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  void CreateEditableTexture(PhysicalBehaviour* pb);
  void BurnPixelsBelowLava(PhysicalBehaviour* pb);
  engine::Routine ReleaseLavaSound(float waitTime);

 private:
  void PlayBurnSound(PhysicalBehaviour* pb, engine::SpriteRenderer* renderer);
};

}  // namespace game
