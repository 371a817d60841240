#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Object.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Camera;
class GameObject;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// The root of a UI tree. A root canvas in a screen mode sizes its rectangle to the
// screen (divided by its scale factor) every frame:
// - overlay: world units are screen pixels, and it draws over every camera;
// - camera: it stands planeDistance in front of worldCamera, scaled so it fills that
//   camera's view, and draws with the camera (without a camera it acts as overlay);
// - world space: its rectangle stays as set and it is placed like any object.
// Canvases draw by sortingOrder, higher on top; nested canvases draw with their root
// unless they override sorting.
class Canvas : public Behaviour {
 public:
  static constexpr const char* kTypeName = "Canvas";
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  int sortingOrder = 0;
  bool overrideSorting = false;
  // Canvas units per sprite world unit, for sprites drawn at their native size.
  float referencePixelsPerUnit = 100.0f;

  // A new root canvas object (with its RectTransform) and, if the scene has none, an
  // EventSystem to go with it.
  static Canvas* Create(const std::string& name, RenderMode mode = RenderMode::ScreenSpaceOverlay,
                        int sortingOrder = 0);

  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f);
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  int effectiveSortingOrder();
  RectTransform* rectTransform() const;
  // The camera that screen points go through; null when screen pixels are world units.
  Camera* eventCamera() const;
  bool drawsAsOverlay() const;

  // Sizes and places a root screen canvas for the current screen.
  void UpdateRootRect();
  // The active objects under this canvas, brought up to date with the hierarchy.
  const UiTree& tree();

  // Enabled canvases in creation order.
  static const std::vector<Canvas*>& all();
  // Sizes every root canvas and rebuilds every layout: what the frame does before the
  // event system runs and again before drawing.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1.0f;
  UiTree tree_;
};

}  // namespace engine
