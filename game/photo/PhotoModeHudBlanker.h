#pragma once
#include <vector>

#include "engine/object/Object.h"

namespace engine {
class Canvas;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Switches off every other interface canvas and a list of extra objects while photo
// mode is open, remembering exactly what it switched off so that only that comes back.
class PhotoModeHudBlanker {
 public:
  void Hide(engine::Transform* photoModeRoot, const std::vector<engine::Ref<engine::GameObject>>& extraObjects);
  void Show();
  bool IsHidden() const { return hidden_; }

 private:
  bool hidden_ = false;
  std::vector<engine::Ref<engine::Canvas>> canvases_;
  std::vector<engine::Ref<engine::GameObject>> objects_;
};

}  // namespace game
