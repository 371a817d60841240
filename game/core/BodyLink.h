#pragma once
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace game {

class PhysicalBehaviour;

// A cable or a pin on a body, as the code below the tools that make them sees it: bodies
// hide and show their links with themselves, the world registry clears them, signals run
// along signal cables and logic sockets colour and remove data cables. WireBehaviour and
// Pin (game/tools) derive from it; Of() reaches it from a stored handle.
class BodyLink {
 public:
  // Hidden with its own body, so the world-wide switch for cables leaves it hidden.
  bool isLocallyDisabledDisplay = false;

  virtual ~BodyLink() = default;

  // A data cable carries values, not its bodies' visibility.
  virtual bool isDataWire() const { return false; }
  // The body a signal cable carries signals to; none for any other link.
  virtual PhysicalBehaviour* SignalTarget() const { return nullptr; }
  // Lights a signal cable that has just carried a signal.
  virtual void LightSignal() {}
  // The line that draws a cable.
  virtual engine::LineRenderer* Line() const { return nullptr; }

  engine::GameObject* carrier() const {
    auto* component = dynamic_cast<const engine::Component*>(this);
    return component ? component->gameObject() : nullptr;
  }

  // The link behind a handle whose own type is only declared where it is read.
  template <typename T>
  static BodyLink* Of(const engine::Ref<T>& handle) {
    return dynamic_cast<BodyLink*>(engine::Object::FromId(handle.id()));
  }
};

}  // namespace game
