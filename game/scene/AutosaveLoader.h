#pragma once
#include "engine/object/Behaviour.h"
#include "game/scene/AutoSaveData.h"

namespace game {

// Restores an autosave in the scene the menu opens for it: the menu fills the static
// slot before loading the scene, and the scene's loader empties it at its start.
class AutosaveLoader : public engine::Behaviour {
 public:
  // The custom-map scene places its camera itself at start; ours comes a moment later.
  static constexpr float kCustomMapCameraDelay = 0.01f;  // real time

  static inline AutoSaveData dataLoad;
  static inline bool isLoading = false;

  static void PrepareToLoad(const AutoSaveData& data) {
    dataLoad = data;
    isLoading = true;
  }

  void Start() override;
  // Pauses the game, rebuilds the saved objects around their saved centre and puts the
  // camera back.
  void Load(const AutoSaveData& data);
  static void ConfigureCamera(const AutoSaveData& data);

 private:
  // One frame in: by then every service of the new scene has started, the time service
  // (which resumes time at its start) among them.
  engine::Routine LoadWhenSceneStarted();
};

}  // namespace game
