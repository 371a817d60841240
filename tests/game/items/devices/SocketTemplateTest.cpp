#include <gtest/gtest.h>

#include "engine/object/Templates.h"
#include "tests/game/items/devices/LogicFixture.h"

namespace game {
namespace {

class SocketTemplateTest : public testing::LogicFixture {};

// A scene whose socket template lacks the socket component gets no socket and no stray
// copy of the template on the host.
TEST_F(SocketTemplateTest, ATemplateWithoutASocketLeavesNothingOnTheHost) {
  globalVars->boolSocketPrefab = engine::Templates::CreateRoot("Socketless Template");
  LogicComponentBase* host = MakeHost();
  int children = host->transform()->childCount();
  EXPECT_EQ(host->AddSocket({}, LogicSocketType::Bool, SocketDirection::Output), nullptr);
  EXPECT_EQ(host->transform()->childCount(), children);
  EXPECT_TRUE(host->sockets.empty());
}

}  // namespace
}  // namespace game
