/*
 * Runs photo mode inside a loaded sandbox the way a player would, with button presses, keys and
 * the mouse wheel, and checks what can then be seen, heard or found on disk. LoadSandbox comes
 * first, then Open, and only then TakePhoto, because TakePhoto reads the controller that Open has
 * confirmed. Results come from the controller's state, the spawn menu's cells, the notice text,
 * captured pixels and audio mixed offline. Preferences and the platform's gallery and share sheet
 * outlive a scene, so the tests that change them also put them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "content/catalogue/Doors.h"
#include "content/catalogue/LogicItems.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/platform/DesktopGallery.h"
#include "engine/platform/FakeShareSheet.h"
#include "engine/platform/Platform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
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
  // Searched afresh on each call, so no pointer is kept across a scene load. It is null when no
  // controller exists, which Open checks before the tests use the result directly.
  static game::PhotoModeController* Photo() {
    std::vector<game::PhotoModeController*> found = engine::FindObjectsOfType<game::PhotoModeController>();
    return found.empty() ? nullptr : found.front();
  }
  void Open() {
    Press(ButtonCaptioned("Photo"));
    engine.StepFrames(3);
    ASSERT_TRUE(Photo() && Photo()->IsActive());
  }
  // The key is down for exactly one stepped frame. The release is only injected here, so the next
  // frame that is stepped is the first to see it.
  void Key(engine::KeyCode key) {
    engine::Input::InjectKey(key, true);
    engine.StepFrame();
    engine::Input::InjectKey(key, false);
  }
  // The capture key, then the loudest sample of the next moment, then frames until the
  // exposure is done.
  float TakePhoto() {
    Key(engine::KeyCode::Return);
    // Listens before stepping further, so that the shutter is caught right after the key's frame
    // and not after the exposure.
    float loudest = Heard(0.2);
    // The limit of 300 frames ends the wait even if the capture never finishes, so a caller has to
    // check the state itself.
    for (int i = 0; i < 300 && Photo()->State() == game::PhotoModeState::Capturing; ++i) engine.StepFrame();
    return loudest;
  }
  // Peak of the absolute samples, so a swing below zero counts as much as one above. At a rate of
  // 48000, 0.2 seconds asks for 9600 frames. Rendering also moves the sound onward, which lets a
  // test run out an earlier noise by calling this and ignoring the result.
  static float Heard(double seconds) {
    std::vector<float> mix =
        engine::AudioEngine::RenderOffline(static_cast<int>(seconds * engine::AudioEngine::outputRate()));
    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    return peak;
  }
  // The photo-mode interface's short notice, while it shows.
  static std::string Toast() {
    engine::GameObject* toast = engine::GameObject::Find("Toast");
    // A missing notice and a hidden one both read as empty, which lets a test poll until the text
    // is no longer empty.
    return toast && toast->activeInHierarchy() ? toast->GetComponent<engine::Text>()->text : "";
  }
  // The control `name` under the photo-mode row `row`, scrolled into the panel's view.
  engine::Button* RowButton(const std::string& row, const std::string& name) {
    engine::GameObject* found = engine::GameObject::Find(row + "Row");
    engine::Transform* child = found ? found->transform()->Find(name) : nullptr;
    if (!child) return nullptr;
    auto* scroll = found->GetComponentInParent<engine::ScrollRect>();
    // A scroll area without a viewport of its own is measured by its own rectangle.
    engine::RectTransform* view = scroll->viewport ? scroll->viewport.get() : scroll->GetComponent<engine::RectTransform>();
    auto viewport = view->GetWorldCorners();
    // One wheel notch per frame, 40 at most, until the control's centre is more than 30 inside the
    // view's lower and upper edges. For a view from 100 to 500 it must lie between 130 and 470: at
    // 80 the wheel turns by -1, at 490 by +1. The pointer is put in the middle of the view first,
    // so that the wheel acts on this panel.
    for (int i = 0; i < 40; ++i) {
      engine::Vec2 at = Centre(child->GetComponent<engine::RectTransform>());
      if (at.y > viewport[0].y + 30 && at.y < viewport[2].y - 30) break;
      engine::Input::InjectMouseMove({(viewport[0].x + viewport[2].x) / 2, (viewport[0].y + viewport[2].y) / 2});
      engine::Input::InjectMouseWheel({0, at.y < viewport[0].y + 30 ? -1.0f : 1.0f});
      engine.StepFrame();
    }
    return child->GetComponent<engine::Button>();
  }
  // The viewfinder's middle as drawn, where no control lies over it.
  static std::vector<engine::Color32> FramedPixels() {
    engine::Graphics::DrawFrame();
    auto shot = engine::Graphics::CaptureScreen();
    if (!shot.ok()) return {};
    int w = (*shot)->width(), h = (*shot)->height();
    // At 1200 by 900 this block starts at 300, 300 and measures 300 by 300. A failed capture gives
    // an empty list instead, which the caller has to rule out.
    return (*shot)->GetPixels32({w / 4, h / 3, w / 4, h / 3});
  }
  // False as well when there is no inventory, no entry for the item or no live cell. It asks for
  // the cell's own switch, so a closed menu around it makes no difference.
  static bool CellShown(int itemId) {
    game::Inventory* inventory = game::Inventory::Instance;
    if (!inventory) return false;
    auto it = inventory->lockedItems.find(itemId);
    return it != inventory->lockedItems.end() && it->second && it->second->gameObject()->activeSelf();
  }
};

TEST_F(PhotoModeInSandboxTest, AStrangeCubeInAPhotoAppearsInTheSpawnMenuAndTheShutterIsHeard) {
  // The unlock is kept in the preferences, so one left by an earlier run would show the cell from
  // the start. It must go before the sandbox loads.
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

// Differs from the test above mainly in where the cube stands, so together they show that being in
// the frame decides the unlock.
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
  // The renderers are gathered once, before photo mode opens, so the same ones are compared
  // before, during and after it.
  std::vector<engine::SpriteRenderer*> sockets;
  for (auto* socket : gate->GetComponentsInChildren<game::LogicSocket>(true))
    sockets.push_back(socket->GetComponent<engine::SpriteRenderer>());
  ASSERT_FALSE(sockets.empty());
  for (auto* s : sockets) ASSERT_TRUE(s->gameObject()->activeInHierarchy() && s->enabled()) << "shown with the tool";
  Open();
  // No photo has been taken yet: opening the mode is enough to hide them.
  for (auto* s : sockets) EXPECT_FALSE(s->enabled()) << "hidden from the photo";
  EXPECT_TRUE(gate->GetComponent<engine::SpriteRenderer>()->enabled()) << "the gate itself is in it";
  Key(engine::KeyCode::P);
  engine.StepFrames(3);
  ASSERT_FALSE(Photo()->IsActive());
  for (auto* s : sockets) EXPECT_TRUE(s->gameObject()->activeInHierarchy() && s->enabled()) << "back as they were";
}

// Choosing a palette changes the picture in the viewfinder: its amount comes up from
// nothing with it, or the choice would do nothing at all.
TEST_F(PhotoModeInSandboxTest, ChoosingAPaletteRecoloursThePicture) {
  LoadSandbox();
  ASSERT_NE(SpawnAt(kStrangeCubeId, {0, 1.5f}), nullptr);
  engine.StepSeconds(1);
  Open();  // with the adjustment panel out
  engine.StepFrames(3);
  std::vector<engine::Color32> before = FramedPixels();
  engine::Button* next = RowButton("Palette", "Next");
  ASSERT_NE(next, nullptr);
  Press(next);
  engine.StepFrames(3);
  std::vector<engine::Color32> after = FramedPixels();
  ASSERT_EQ(before.size(), after.size());
  ASSERT_FALSE(before.empty());
  size_t changed = 0;
  for (size_t i = 0; i < before.size(); ++i)
    if (std::abs(before[i].r - after[i].r) + std::abs(before[i].g - after[i].g) + std::abs(before[i].b - after[i].b) > 24)
      ++changed;
  EXPECT_GT(changed, before.size() / 4) << "of " << before.size() << " pixels in the middle of the frame";
}

// A saved photo says on screen where it went, and the file is there; sharing says that the
// share sheet took it, or that it could not.
TEST_F(PhotoModeInSandboxTest, ASavedPhotoSaysWhereItWentAndSharingSaysWhetherItWent) {
  // The process id keeps test programs running side by side out of each other's folder.
  std::filesystem::path pictures = std::filesystem::temp_directory_path() / ("brellow-pictures-" + std::to_string(::getpid()));
  engine::Platform::SetGallery(std::make_unique<engine::DesktopGallery>(pictures.string()));
  auto owned = std::make_unique<engine::FakeShareSheet>();
  // The platform takes ownership in the next statement, so this plain pointer is good only until
  // the share sheet is replaced.
  engine::FakeShareSheet* sheet = owned.get();
  engine::Platform::SetShareSheet(std::move(owned));
  // Clears up in its destructor, so it also runs when an assertion leaves the test early. The
  // error code keeps a failed removal from throwing there.
  struct PutBack {
    std::filesystem::path folder;
    ~PutBack() {
      engine::Platform::SetGallery(nullptr);
      engine::Platform::SetShareSheet(nullptr);
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } putBack{pictures};
  LoadSandbox();
  Open();
  TakePhoto();
  ASSERT_EQ(Photo()->State(), game::PhotoModeState::Review);

  Press(ButtonCaptioned("SAVE"));
  for (int i = 0; i < 120 && Toast().empty(); ++i) engine.StepFrame();
  const std::string saved = "Saved to ";
  // A reverse search from position 0 can match only at the very start, so this tests for a prefix.
  // What follows the prefix is taken as the folder.
  ASSERT_EQ(Toast().rfind(saved, 0), 0u) << Toast();
  std::filesystem::path folder = Toast().substr(saved.size());
  EXPECT_EQ(folder.string().rfind(pictures.string(), 0), 0u) << "in the pictures folder";
  int photos = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) photos += entry.is_regular_file();
  EXPECT_EQ(photos, 1) << "the photo is where the notice says";

  Press(ButtonCaptioned("SHARE"));
  engine.StepFrames(3);
  EXPECT_EQ(Toast(), "Sharing the photo");
  ASSERT_EQ(sheet->requests.size(), 1u);
  ASSERT_FALSE(sheet->requests[0].files.empty());
  EXPECT_TRUE(engine::Files::IsFile(sheet->requests[0].files[0]));
  sheet->Close(true);
}

}  // namespace
}  // namespace content
