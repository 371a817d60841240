/*
 * Checks that a number arriving at an item's input socket sets its number parameter within the
 * upper bound, and that a boolean leaves it alone. The socket template must be in globalVars
 * before the item's first frame, by the end of which the item has its socket under the key IN1.
 */
#include <gtest/gtest.h>

#include "engine/object/Templates.h"
#include "game/core/ParameterBehaviour.h"
#include "game/items/devices/LogicComponentBase.h"
#include "game/items/devices/LogicSocket.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

class ParameterSocketTest : public testing::SandboxFixture {
 protected:
  // A number parameter on an item with a socket host, started as a template would be.
  ParameterBehaviour* MakeItem(std::function<void(ParameterBehaviour&)> tune) {
    GameObject* root = Templates::CreateRoot("Thruster");
    auto* physical = root->AddComponent<PhysicalBehaviour>();
    auto* parameters = root->AddComponent<ParameterBehaviour>();
    parameters->physicalBehaviour = physical;
    parameters->hasFloatParameter = true;
    tune(*parameters);
    // The settings were made on the template; the component returned is the one on the
    // instantiated copy, not parameters.
    auto* item = Instantiate(root)->GetComponent<ParameterBehaviour>();
    StepFrames(1);
    return item;
  }
};

TEST_F(ParameterSocketTest, NumberInputSocketDrivesTheNumber) {
  GameObject* socket = Templates::CreateRoot("Number Socket");
  socket->AddComponent<LogicSocket>();
  globalVars->numberSocketPrefab = socket;
  auto* item = MakeItem([](ParameterBehaviour& p) {
    auto* host = p.gameObject()->AddComponent<LogicComponentBase>();
    host->physicalBehaviour = p.physicalBehaviour;
    p.logicComponent = host;
    p.maxValue = 50;
  });
  LogicSocket* input = item->logicComponent->GetSocketByPortKey("IN1");
  ASSERT_NE(input, nullptr);
  // 80 lies above the maxValue of 50, so socket input is clamped too.
  input->ReceiveValue(std::make_shared<NumberValue>(80.0f));
  EXPECT_EQ(item->_float, 50);
  input->ReceiveValue(std::make_shared<BoolValue>(true));
  EXPECT_EQ(item->_float, 50) << "a value of the other type leaves the number";
}

}  // namespace
}  // namespace game
