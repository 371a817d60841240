#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "game/items/devices/DataWire.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"
#include "game/items/devices/SocketStabilizerManager.h"
#include "game/tools/WireBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game::testing {

// A sandbox with socket templates, the socket manager and helpers to make socket hosts
// and data cables between them.
class LogicFixture : public SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    globalVars->boolSocketPrefab = SocketTemplate("Test Bool Socket");
    globalVars->numberSocketPrefab = SocketTemplate("Test Number Socket");
    sceneRoot->AddComponent<SocketStabilizerManager>();
  }

  // The tests' listeners write into the tests' locals, which are gone by the time the
  // scene is torn down and the sockets deliver their last defaults.
  void TearDown() override {
    for (auto& socket : SocketStabilizerManager::activeSockets())
      if (socket) socket->OnValueChanged.Clear();
    SandboxFixture::TearDown();
  }

  static engine::GameObject* SocketTemplate(const std::string& name) {
    engine::GameObject* root = engine::Templates::CreateRoot(name);
    root->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    root->AddComponent<LogicSocket>();
    return root;
  }

  // A physical object with a socket host; `add` may put blocks on it before it goes live.
  LogicComponentBase* MakeHost(engine::Vec2 at = {0, 2}, const std::string& name = "Host") {
    PhysicalBehaviour* body = SpawnProp(at, MaterialType::Metal, {1, 1}, name);
    auto* host = body->gameObject()->AddComponent<LogicComponentBase>();
    host->physicalBehaviour = body;
    return host;
  }

  // A live copy of a template holding a socket host and a T that uses it; `configure`
  // sets the T up before it wakes.
  template <typename T>
  T* SpawnBlock(const std::function<void(T&)>& configure = {}, engine::Vec2 at = {0, 2}) {
    engine::GameObject* root = engine::Templates::CreateRoot("Block " + std::to_string(++templates_));
    root->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
    auto* body = root->AddComponent<PhysicalBehaviour>();
    auto* host = root->AddComponent<LogicComponentBase>();
    host->physicalBehaviour = body;
    auto* block = root->AddComponent<T>();
    if constexpr (requires { block->logicBase; }) block->logicBase = host;
    else if constexpr (requires { block->logicComponent; }) block->logicComponent = host;
    if (configure) configure(*block);
    return engine::Instantiate(root, {at.x, at.y, 0}, engine::Quaternion::identity())->template GetComponent<T>();
  }

  // An output on a host of its own, to drive an input through a cable.
  LogicSocket* Driver(LogicSocketType type, engine::Vec2 at = {-3, 2}) {
    return MakeHost(at, "Driver")->AddSocket({}, type, SocketDirection::Output);
  }

  static void Send(LogicSocket* out, float value) {
    if (out->socketType == LogicSocketType::Bool) out->TransmitValue(std::make_shared<BoolValue>(value != 0));
    else out->TransmitValue(std::make_shared<NumberValue>(value));
  }

  int templates_ = 0;

  // A data cable drawn from `from` to `to`, connected as the cable tool does.
  WireBehaviour* Cable(LogicSocket* from, LogicSocket* to) {
    auto* go = engine::GameObject::Create("Data Cable");
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    auto* wire = go->AddComponent<WireBehaviour>();
    wire->wireType = WireType::StraightUnfixed;
    wire->wireFunction = WireFunction::DataWire;
    wire->lr = line;
    auto* link = go->AddComponent<DataWire>();
    link->wireBehaviour = wire;
    wire->dataWire = link;
    link->firstSocket = from;
    link->secondSocket = to;
    wire->firstConnectionBehaviour = from ? from->physicalParent.get() : nullptr;
    wire->firstPoint = Marker(from);
    wire->secondPoint = Marker(to);
    wire->Connect();
    return wire;
  }

  static engine::Transform* Marker(LogicSocket* at) {
    auto* marker = engine::GameObject::Create("Wire Point");
    if (at && at->physicalParent) marker->transform()->SetParent(at->physicalParent->transform(), false);
    return marker->transform();
  }

  // Every value an input receives, as numbers (Bool as 0/1).
  static std::vector<float>& Record(LogicSocket* input, std::vector<float>& into) {
    input->OnValueChanged.Add([&into](const LogicValuePtr& v) { into.push_back(AsNumber(v)); });
    return into;
  }

  static float AsNumber(const LogicValuePtr& v) {
    if (auto* b = dynamic_cast<const BoolValue*>(v.get())) return b->State ? 1.0f : 0.0f;
    if (auto* n = dynamic_cast<const NumberValue*>(v.get())) return n->Value;
    return -1.0f;
  }
};

}  // namespace game::testing
