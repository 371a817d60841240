#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/LogicSocket.h"
#include "game/tools/WireBehaviour.h"

namespace game {

// One kind of cable: the template a new cable is made from.
struct Wire {
  engine::Ref<engine::GameObject> cablePrefab;
};

// The cable tool: a press on a body starts a cable of the chosen kind, its loose end
// follows the pointer, and the release fixes that end to the body under the pointer or
// leaves it free in the world. The body under the pointer is tinted while drawing, and
// with the wire-camera option a close-up of the area under the finger shows in a panel.
class WireTool : public engine::Behaviour {
 public:
  static constexpr int kWireCameraSize = 256;
  static constexpr int kWireCameraDepthBits = 16;
  static constexpr float kWireCameraDepth = -20.0f;

  static inline WireTool* Instance = nullptr;
  engine::Ref<engine::GameObject> wireCameraPrefab;
  engine::Ref<engine::GameObject> wireCameraObject;
  engine::Ref<engine::RawImage> wireCameraImage;
  float cameraUpdateInterval = 0.1f;  // seconds of real time
  // The green is 50 on purpose: the tint glows.
  engine::Color selectedColor{0.5f, 50.0f, 0.5f, 1.0f};
  engine::Ref<engine::Camera> currentWireCamera;
  std::shared_ptr<engine::RenderTexture> renderTexture;
  float timer = 0.0f;
  // The cable kinds; the index is the cable id that saves keep.
  std::vector<Wire> wires;
  int32_t currentCableId = 0;
  engine::Ref<engine::GameObject> currentCable;
  engine::Ref<WireBehaviour> currentBehaviour;
  engine::Ref<engine::LineRenderer> currentLineRenderer;
  // A cable is being drawn.
  bool isGrabbingWire = false;
  engine::Ref<PhysicalBehaviour> previousSelected;
  // The socket under the pointer, shown enlarged while a data cable is drawn.
  engine::Ref<LogicSocket> previousLogicSocket;

  bool IsWorking() const { return isGrabbingWire; }

  void Awake() override { Instance = this; }
  void Update() override;
  void OnDestroy() override;

  void CreateLastPoint(engine::Transform* secondObject);
  void CreateLastPoint(float x, float y);
  void CreateAndStartCamera(float x, float y, float z);
  void ResetParametres();

 private:
  void Release();
  void Press();
  void Hold();
  bool TryFinish(const std::vector<engine::RaycastHit2D>& hits);
  void StartCable(PhysicalBehaviour* first, LogicSocket* socket);
  void HoverSocket(LogicSocket* socket);
  void ForgetSocket();
  static bool LogicSocketUnderMouse(const std::vector<engine::RaycastHit2D>& hits);
  // A socket among the hits: it sits on top of its host, so it wins over the host's body.
  static LogicSocket* SocketAmong(const std::vector<engine::RaycastHit2D>& hits);
  void Tint(PhysicalBehaviour* body);
  void Untint();
  void MoveWireCamera(engine::Vec3 pointer);
  static bool DataCablesShown();
  static void FreePointer();
  static void HoldPointer();
};

}  // namespace game
