/*
 * Saves contraptions from an object's context menu and follows them through the file, the
 * contraption page, sharing, dragging and deletion. A test spawns a body, chooses Save, types a
 * name into the dialogue and confirms with its first button, which writes a .bsave file and gives
 * the contraption page a cell of that name. Later steps find the cell by this name. The waits
 * between steps matter, because a dialogue that is still fading keeps taking part in presses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HumanPlayFixture.h"
#include "engine/io/Files.h"
#include "engine/object/Time.h"
#include "engine/platform/FakeShareSheet.h"
#include "engine/platform/Platform.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/InputField.h"
#include "game/core/ContraptionData.h"
#include "game/core/DialogueManager.h"
#include "game/core/FileLimits.h"
#include "game/core/TimeManager.h"
#include "game/scene/ContraptionCell.h"
#include "game/scene/ContraptionLoader.h"
#include "game/scene/ContraptionSaving.h"
#include "game/tools/DragCell.h"
#include "game/tools/Pin.h"

namespace content::testing {
namespace {

// Builds on the shared play fixture, which supplies the scene loading, spawning and menu choices
// used here.
class SaveFromContextMenuTest : public HumanPlayFixture {
 protected:
  // The tool bar's buttons are named after their tools.
  void PressTool(const std::string& name) {
    // Looks the button up by object name, where ButtonCaptioned goes by the text on it.
    engine::GameObject* button = engine::GameObject::Find(name);
    ASSERT_NE(button, nullptr) << name;
    Press(button->GetComponent<engine::Button>());
  }
};

// Gives the first item whose name matches exactly, passing over empty catalogue entries, and -1
// when there is none.
int32_t IdNamed(const std::string& name) {
  for (const game::ItemData::Ptr& item : game::ItemCatalogue::Items())
    if (item && item->itemName == name) return item->itemId;
  return -1;
}

// A plank pinned to a crate, the crate saved from its own menu: the file holds both and
// a pin between them, and spawning it again gives a pin that holds both copies.
TEST_F(SaveFromContextMenuTest, ACrateSavedFromItsMenuTakesThePlankPinnedToItAndBothComeBackPinned) {
  LoadSandbox();
  game::TimeManager::Instance->ChangeTime();  // nothing moves while the pin goes in
  // Crate and plank share one spot, so a single press at (2, 3) goes through both.
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {2, 3});
  game::PhysicalBehaviour* plank = SpawnAt(IdNamed("Plank"), {2, 3});
  ASSERT_TRUE(crate && plank);
  engine.StepFrame();

  PressTool("Pin");
  PressAt(ToScreen({2, 3}));
  ReleaseMouse();
  std::vector<game::Pin*> pins = engine::FindObjectsOfType<game::Pin>();
  ASSERT_EQ(pins.size(), 1u);
  // A pin with only one body would hold the crate to the background and not to the plank.
  ASSERT_TRUE(pins[0]->firstBody && pins[0]->secondBody) << "the pin holds the crate and the plank";
  PressTool("Move");

  ChooseFromMenu({2, 3}, "Save");
  game::DialogueManager* dialogue = game::DialogueManager::Instance;
  ASSERT_TRUE(dialogue && dialogue->dialogueWindow->activeSelf());
  // Fills in the name directly, without key presses and without raising the field's change event.
  // It becomes the file name below.
  dialogue->inputFieldBehaviour->SetTextWithoutNotify("Pinned pair");
  engine.StepSeconds(0.3);
  // Button 0 confirms, both when saving and when deleting.
  dialogue->buttons[0]->Press();

  // The folder path is joined to the name without a separator, so it has to end in one. The last
  // argument limits how much is read.
  auto text = engine::Files::ReadText(game::ContraptionSaving::path() + "Pinned pair.bsave",
                                      game::FileLimits::kContraptionBytes);
  ASSERT_TRUE(text) << text.error();
  auto saved = game::ContraptionData::FromJson(*text);
  ASSERT_TRUE(saved) << saved.error();
  EXPECT_EQ(saved->objectsIDs.size(), 2u) << "the crate and the plank pinned to it";
  ASSERT_EQ(saved->pins.size(), 1u);
  ASSERT_EQ(saved->pins[0].connectionIDs.size(), 2u);
  // A negative id would mark an end whose body isn't in the file.
  EXPECT_GE(saved->pins[0].connectionIDs[0], 0);
  EXPECT_GE(saved->pins[0].connectionIDs[1], 0) << "both ends of the pin are in the file";

  // Selecting comes first, as the spawn takes only the list to fill and the place. That place is
  // well away from the originals at (2, 3).
  game::SpawnManager::Instance->SelectContraption(*saved);
  std::vector<game::PhysicalBehaviour*> spawned;
  game::SpawnManager::Instance->SpawnContraption(spawned, engine::Vec2{-4, 4});
  ASSERT_EQ(spawned.size(), 2u);
  // The original pin is still in the scene and is found as well. It joins the old bodies and adds
  // 0, while the restored one joins the two copies and adds 1.
  int held = 0;
  for (game::Pin* pin : engine::FindObjectsOfType<game::Pin>()) {
    bool both = pin->firstBody && pin->secondBody;
    bool copies = (pin->firstBody.get() == spawned[0] || pin->firstBody.get() == spawned[1]) &&
                  (pin->secondBody.get() == spawned[0] || pin->secondBody.get() == spawned[1]);
    held += both && copies;
  }
  EXPECT_EQ(held, 1) << "the restored pin finds both its ends";
}

// Shared from its cell on the contraption page, a saved contraption goes out with a
// picture of it over the sandbox's hills and sky, not over nothing.
TEST_F(SaveFromContextMenuTest, ASharedContraptionsPictureShowsItOverTheSandboxBackdrop) {
  LoadSandbox();
  auto sheet = std::make_unique<engine::FakeShareSheet>();
  // Ownership goes to the platform with the move, so this plain pointer is kept to read the
  // requests and close the sheet.
  engine::FakeShareSheet* shared = sheet.get();
  engine::Platform::SetShareSheet(std::move(sheet));
  ASSERT_NE(SpawnAt(kWoodenCrateId, {2, 1}), nullptr);
  engine.StepSeconds(1);
  // Lower than the spawn height of 1, since the crate has had a second to fall.
  ChooseFromMenu({2, 0.4f}, "Save");
  game::DialogueManager* dialogue = game::DialogueManager::Instance;
  ASSERT_TRUE(dialogue && dialogue->dialogueWindow->activeSelf());
  dialogue->inputFieldBehaviour->SetTextWithoutNotify("Shared crate");
  engine.StepSeconds(0.3);
  dialogue->buttons[0]->Press();
  // Time for the dialogue to fade before the page button is pressed.
  engine.StepSeconds(0.5);

  Press(ButtonCaptioned("Contraptions"));
  game::ContraptionCell* cell = nullptr;
  for (auto* c : engine::FindObjectsOfType<game::ContraptionCell>())
    if (c->currentData.name == "Shared crate") cell = c;
  ASSERT_NE(cell, nullptr) << "the saved crate has its cell";
  Press(cell->shareButton.get());
  ASSERT_EQ(shared->requests.size(), 1u);
  ASSERT_EQ(shared->requests[0].files.size(), 2u);
  // File 0 is the contraption, file 1 its picture.
  auto bytes = engine::Files::ReadBytes(shared->requests[0].files[1]);
  ASSERT_TRUE(bytes) << bytes.error();
  auto picture = engine::Texture2D::Decode(*bytes);
  ASSERT_TRUE(picture) << picture.error();
  // Two pixels in from the left and from the top, as y counts upwards: in a picture 256 high the
  // rows run from 0 to 255 and this reads row 253. An empty background would leave the corner
  // transparent.
  engine::Color corner = (*picture)->GetPixel(2, (*picture)->height() - 3);
  EXPECT_GT(corner.a, 0.99f) << "the sky fills the corner of the picture";
  shared->Close(false);
}

// A crate saved from its menu, then dragged out of the contraption page: while the
// pointer carries it, the space it will take shows under the pointer as a tinted grid.
TEST_F(SaveFromContextMenuTest, ADraggedContraptionShowsItsPreviewUnderThePointer) {
  LoadSandbox();
  game::PhysicalBehaviour* crate = SpawnAt(kWoodenCrateId, {6, 1});
  ASSERT_NE(crate, nullptr);
  engine.StepSeconds(1);
  // Opened where the crate lies now, not where it was spawned.
  ChooseFromMenu(At(crate->transform()), "Save");
  game::DialogueManager* dialogue = game::DialogueManager::Instance;
  ASSERT_TRUE(dialogue && dialogue->dialogueWindow->activeSelf());
  dialogue->inputFieldBehaviour->SetTextWithoutNotify("Previewed crate");
  engine.StepSeconds(0.3);
  dialogue->buttons[0]->Press();
  engine.StepFrames(2);

  engine.StepSeconds(0.5);  // the dialogue fades out
  Press(ButtonCaptioned("Contraptions"));
  game::DragCell* cell = nullptr;
  for (auto& loaded : game::ContraptionLoader::Instance->loadedContraptions)
    if (loaded && loaded->contraptionData.name == "Previewed crate") cell = loaded.get();
  ASSERT_NE(cell, nullptr) << "the saved crate has its cell";
  ASSERT_TRUE(cell->gameObject()->activeInHierarchy());
  // The start is the cell's centre on the screen, the end a world point in open sky turned into
  // screen coordinates.
  engine::Vec2 from = Centre(cell->GetComponent<engine::RectTransform>()), to = ToScreen({2, 2.5f});
  PressAt(from);
  // Six equal steps with a frame after each, so the drag is seen as a movement and not a jump.
  // Step 3 is halfway, and step 6 gives a factor of exactly 1, which puts the pointer on the
  // target.
  for (int i = 1; i <= 6; ++i) {
    engine::Input::InjectMouseMove(engine::Vec2::LerpUnclamped(from, to, static_cast<float>(i) / 6));
    engine.StepFrame();
  }
  ASSERT_NE(cell->spawnedPreview.get(), nullptr);
  // Captured with the button still down, because the preview lasts only as long as the drag.
  auto frame = engine::Graphics::CaptureScreen();
  ASSERT_TRUE(frame.ok()) << frame.error();
  engine::Color under = (*frame)->GetPixel(static_cast<int>(to.x), static_cast<int>(to.y));
  // At the same height but 250 pixels to the right, beyond the preview, for a look at the bare
  // sky.
  engine::Color sky = (*frame)->GetPixel(static_cast<int>(to.x) + 250, static_cast<int>(to.y));
  // Sky has more blue than green, so green leading by 0.15 can come only from the tint laid over
  // it.
  EXPECT_GT(under.g - under.b, 0.15f) << "the green preview covers the sky under the pointer";
  EXPECT_GT(sky.b - sky.g, 0.0f) << "where the sky is bluish";
  ReleaseMouse();
  EXPECT_EQ(cell->spawnedPreview.get(), nullptr) << "gone once the contraption is dropped";
}

// The contraption page's share button on a saved human: the body is rebuilt for its
// picture and removed again (its parts hang under its root, so removing the root takes
// them), and the sheet gets the file and the picture. The delete button beside it works
// on the same cell.
TEST_F(SaveFromContextMenuTest, ASavedHumansCellSharesItsFileAndPictureLeavingNothingAndDeletesIt) {
  auto owned = std::make_unique<engine::FakeShareSheet>();
  engine::FakeShareSheet* sheet = owned.get();
  engine::Platform::SetShareSheet(std::move(owned));
  // Takes the fake sheet away on every way out of the test, including a failed assertion, which
  // returns early. The plain pointer to the sheet mustn't be used after that.
  struct PutBack {
    ~PutBack() { engine::Platform::SetShareSheet(nullptr); }
  } putBack;
  ASSERT_NO_FATAL_FAILURE(LoadSandboxWithHuman({2, 1.6f}));
  ChooseFromMenu(At(body->transform()), "Save");
  game::DialogueManager* dialogue = game::DialogueManager::Instance;
  ASSERT_TRUE(dialogue && dialogue->dialogueWindow->activeSelf());
  dialogue->inputFieldBehaviour->SetTextWithoutNotify("Shared human");
  engine.StepSeconds(0.3);
  dialogue->buttons[0]->Press();
  std::string file = game::ContraptionSaving::path() + "Shared human.bsave";
  ASSERT_TRUE(engine::Files::IsFile(file));

  engine.StepSeconds(0.5);  // the closing dialogue stops taking presses
  Press(ButtonCaptioned("Contraptions"));
  // Refs, because deleting the cell destroys its buttons and the last check reads that from the
  // Ref.
  engine::Ref<engine::Button> shareButton, deleteButton;
  for (game::ContraptionCell* cell : engine::FindObjectsOfType<game::ContraptionCell>())
    if (cell->currentData.name == "Shared human") {
      shareButton = cell->transform()->Find("Share")->GetComponent<engine::Button>();
      deleteButton = cell->transform()->Find("Delete")->GetComponent<engine::Button>();
    }
  ASSERT_TRUE(shareButton && deleteButton) << "the saved human's cell is on the open page";
  // Counted before sharing, which builds the human a second time for its picture; the same number
  // afterwards means that copy was removed.
  size_t objects = engine::FindObjectsOfType<game::PhysicalBehaviour>().size();
  // Neither stopped nor normal speed, so a share that simply put time back to 1 would be noticed.
  engine::Time::SetTimeScale(0.5f);
  Press(shareButton.get());

  ASSERT_EQ(sheet->requests.size(), 1u);
  const engine::ShareRequest& request = sheet->requests[0];
  ASSERT_EQ(request.files.size(), 2u) << "the file and its picture";
  EXPECT_EQ(request.files[0], file);
  // The limit is 1 << 26 bytes, which is 64 MiB.
  auto picture = engine::Files::ReadBytes(request.files[1], 1 << 26);
  ASSERT_TRUE(picture) << picture.error();
  // The size is checked before bytes are indexed. A PNG file begins with eight signature bytes,
  // and the second and third are the letters P and N.
  ASSERT_GT(picture->size(), 8u);
  EXPECT_EQ((*picture)[1], 'P');
  EXPECT_EQ((*picture)[2], 'N');
  EXPECT_EQ(engine::FindObjectsOfType<game::PhysicalBehaviour>().size(), objects) << "no copy of the human stays";
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  // The picture has to last while the sheet is open, so it is removed on closing and not right
  // after the request.
  sheet->Close(true);
  EXPECT_FALSE(engine::Files::Exists(request.files[1])) << "the picture goes when the sheet closes";

  // The cell's other corner button deletes it after asking.
  Press(deleteButton.get());
  // Deleting asks through the same dialogue window as saving, so the file is still there until
  // button 0 is pressed.
  ASSERT_TRUE(dialogue->dialogueWindow->activeSelf());
  engine.StepSeconds(0.3);
  dialogue->buttons[0]->Press();
  // One frame for the page to drop the cell before its button is tested.
  engine.StepFrame();
  EXPECT_FALSE(engine::Files::Exists(file));
  EXPECT_FALSE(shareButton) << "the cell is gone";
}

}  // namespace
}  // namespace content::testing
