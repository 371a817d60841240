#pragma once
#include "engine/base/Event.h"

namespace game {

// The player's options as flags the rest of the game reads at the moment of use.
class Settings {
 public:
  // Blood and gore effects.
  static inline bool isGoreEnabled = false;
  static inline bool isPostProcessingEnabled = false;
  // Every firearm draws tracers as if loaded with tracer ammunition.
  static inline bool isTracerAmmoByDefault = false;
  // Two-finger rotation follows the absolute angle of the finger line instead of turning
  // the object by as much as the line has turned.
  static inline bool isOldRotation = false;
  static inline bool isCameraShakingEnabled = false;
  // The inventory builds mod cells spread over frames.
  static inline bool isSmoothModsLoading = false;
  // The cable tool shows its magnifier camera.
  static inline bool isWireCamera = false;
  // Clothes can be torn.
  static inline bool isClothingDamage = false;
  // A dead body's parts move to the dead-body collision layer.
  static inline bool isBrellowsDisableCollisionAfterDeath = false;
  // With gore on, breaking objects that can fracture split into pieces.
  static inline bool isExperimentalGore = false;
  static inline bool isACESColorGrading = false;
  // Mirrors the graphics mode: on in Performance.
  static inline bool isPotatoMode = false;
  static inline bool isStatsDisplayEnabled = false;
  // Firearms eject physical shell objects.
  static inline bool isPhysicalShellsEnabled = true;

  // Raised with the new value whenever the stats option changes.
  static inline engine::Event<bool> OnStatsDisplayChanged;
};

}  // namespace game
