#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/catalogue/Doors.h"
#include "content/catalogue/LogicItems.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "game/items/devices/LogicSocket.h"
#include "game/photo/PhotoModeController.h"
#include "game/scene/Inventory.h"
#include "tests/content/scenes/HumanPlayFixture.h"

namespace content {
namespace {

// Photo mode over the real sandbox, opened from the toolbar and driven by its keys.
class PhotoModeInSandboxTest : public testing::HumanPlayFixture {
 protected:
  static game::PhotoModeController* Photo() {
    std::vector<game::PhotoModeController*> found = engine::FindObjectsOfType<game::PhotoModeController>();
    return found.empty() ? nullptr : found.front();
  }
  void Open() {
    Press(ButtonCaptioned("Photo"));
    engine.StepFrames(3);
    ASSERT_TRUE(Photo() && Photo()->IsActive());
  }
  void Key(engine::KeyCode key) {
    engine::Input::InjectKey(key, true);
    engine.StepFrame();
    engine::Input::InjectKey(key, false);
  }
  // The capture key, then the loudest sample of the next moment, then frames until the
  // exposure is done.
  float TakePhoto() {
    Key(engine::KeyCode::Return);
    float loudest = Heard(0.2);
    for (int i = 0; i < 300 && Photo()->State() == game::PhotoModeState::Capturing; ++i) engine.StepFrame();
    return loudest;
  }
  static float Heard(double seconds) {
    std::vector<float> mix =
        engine::AudioEngine::RenderOffline(static_cast<int>(seconds * engine::AudioEngine::outputRate()));
    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    return peak;
  }
  static bool CellShown(int itemId) {
    game::Inventory* inventory = game::Inventory::Instance;
    if (!inventory) return false;
    auto it = inventory->lockedItems.find(itemId);
    return it != inventory->lockedItems.end() && it->second && it->second->gameObject()->activeSelf();
  }
};

TEST_F(PhotoModeInSandboxTest, AStrangeCubeInAPhotoAppearsInTheSpawnMenuAndTheShutterIsHeard) {
  engine::Prefs::DeleteKey("UnlockedItem_" + std::to_string(kStrangeCubeId));
  LoadSandbox();
  ASSERT_FALSE(CellShown(kStrangeCubeId)) << "locked at first";
  ASSERT_NE(SpawnAt(kStrangeCubeId, {0, 1.5f}), nullptr);
  engine.StepSeconds(2);
  Heard(1);  // the landing's knock dies away
  Open();
  EXPECT_GT(TakePhoto(), 0.01f) << "the shutter";
  ASSERT_NE(Photo()->State(), game::PhotoModeState::Capturing);
  EXPECT_TRUE(CellShown(kStrangeCubeId)) << "its cell shows in the spawn menu";
  EXPECT_EQ(engine::Prefs::GetInt("UnlockedItem_" + std::to_string(kStrangeCubeId), 0), 1) << "and stays unlocked";
  engine::Prefs::DeleteKey("UnlockedItem_" + std::to_string(kStrangeCubeId));
}

TEST_F(PhotoModeInSandboxTest, ACubeOutOfTheFrameStaysLocked) {
  engine::Prefs::DeleteKey("UnlockedItem_" + std::to_string(kStrangeCubeId));
  LoadSandbox();
  ASSERT_NE(SpawnAt(kStrangeCubeId, {0, 1.5f}), nullptr);
  engine.StepSeconds(1);
  game::PhysicalBehaviour* cube = nullptr;
  for (auto* p : engine::FindObjectsOfType<game::PhysicalBehaviour>())
    if (p->itemID == kStrangeCubeId) cube = p;
  ASSERT_NE(cube, nullptr);
  cube->transform()->SetPosition({60, 1, 0});  // far off to the side
  engine.StepFrames(2);
  Open();
  TakePhoto();
  EXPECT_FALSE(CellShown(kStrangeCubeId));
}

TEST_F(PhotoModeInSandboxTest, LogicSocketsLeaveThePictureAndComeBackAfter) {
  LoadSandbox();
  game::PhysicalBehaviour* gate = SpawnAt(kLogicGateId, {0, 1});
  ASSERT_NE(gate, nullptr);
  engine.StepSeconds(1);
  Press(engine::GameObject::Find("Data")->GetComponent<engine::Button>());  // the data cable tool shows sockets
  engine.StepFrames(2);
  std::vector<engine::SpriteRenderer*> sockets;
  for (auto* socket : gate->GetComponentsInChildren<game::LogicSocket>(true))
    sockets.push_back(socket->GetComponent<engine::SpriteRenderer>());
  ASSERT_FALSE(sockets.empty());
  for (auto* s : sockets) ASSERT_TRUE(s->gameObject()->activeInHierarchy() && s->enabled()) << "shown with the tool";
  Open();
  for (auto* s : sockets) EXPECT_FALSE(s->enabled()) << "hidden from the photo";
  EXPECT_TRUE(gate->GetComponent<engine::SpriteRenderer>()->enabled()) << "the gate itself is in it";
  Key(engine::KeyCode::P);
  engine.StepFrames(3);
  ASSERT_FALSE(Photo()->IsActive());
  for (auto* s : sockets) EXPECT_TRUE(s->gameObject()->activeInHierarchy() && s->enabled()) << "back as they were";
}

}  // namespace
}  // namespace content
