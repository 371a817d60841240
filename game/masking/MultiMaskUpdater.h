#pragma once
#include "engine/object/Behaviour.h"

namespace game {

// The one persistent object that rewrites every multi-mask data texture each frame,
// after all updates so that this frame's moves are drawn.
class MultiMaskUpdater : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "MultiMaskUpdater";

  // Keeps the first existing updater (destroying any others at once), or makes one.
  // Meant for start-up, before the first scene; cheap to call again.
  static void Init();
  static MultiMaskUpdater* Get();

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace game
