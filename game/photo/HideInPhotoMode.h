#pragma once
#include <vector>

#include "engine/object/Behaviour.h"

namespace engine {
class CanvasGroup;
class Renderer;
}  // namespace engine

namespace game {

// Hides its object from photos while photo mode is open: its renderers, the object
// itself, or its canvas group. Objects spawned while photo mode is open hide at once.
class HideInPhotoMode : public engine::Behaviour {
 public:
  enum class HideStrategy { Renderers = 0, SceneObject = 1, CanvasGroup = 2 };

  static constexpr const char* kTypeName = "HideInPhotoMode";

  HideStrategy _strategy = HideStrategy::Renderers;
  // Renderers strategy: the renderers of every child too, inactive ones included.
  bool _includeChildren = true;

  HideInPhotoMode() = default;
  HideInPhotoMode(const HideInPhotoMode& other);

  static void SetAllHidden(bool hidden, bool force);
  static bool GloballyHidden() { return s_globallyHidden; }
  static size_t RegisteredCount() { return Instances().size(); }
  bool IsHidden() const { return _hidden; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static std::vector<engine::Ref<HideInPhotoMode>>& Instances();
  void Register();
  void Unregister();
  void Hide();
  void Show(bool force);
  void FindRenderers();

  std::vector<engine::Ref<engine::Renderer>> _renderers;
  std::vector<bool> _rendererStates;
  bool _renderersFound = false;
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  bool _canvasGroupLookedUp = false;
  float _canvasAlpha = 1.0f;
  bool _hidden = false;
  static inline bool s_globallyHidden = false;
};

}  // namespace game
