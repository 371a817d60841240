/*
 * Picks templates in the item editor and follows what can be changed on them. One test goes
 * through several templates and checks when the body settings appear. The other drags the head of
 * a human upwards and looks for the same offset in the test-mode body, in the saved file and in a
 * body spawned in the sandbox. Its comparisons rely on index 0 being the torso and index 1 the
 * head in the editor's targets, the saved offsets and the built bodies alike.
 */
#include <algorithm>
#include <cmath>

#include "content/catalogue/Humans.h"
#include "engine/io/Record.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/MoveToolManager.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "tests/content/scenes/ItemEditorPlay.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec3;

// The body templates of the real item editor: what their settings let the player do.
class ItemEditorBodyTemplateTest : public testing::ItemEditorPlay {
 protected:
  // False means that at least one of the three controls is missing.
  bool BodySettingsShown() {
    for (const char* name : {"Blood", "Blood colour", "Bone picture"})
      if (!Control(name)) return false;
    return true;
  }
  // Presses a part where it is drawn, as the player selects it.
  void PressPart(game::EditableTarget* part) {
    PressAt(ToScreen(part->transform()->position()));
    Release();
    engine.StepFrame();
  }
};

TEST_F(ItemEditorBodyTemplateTest, BloodAndBoneSettingsAreOfferedOnlyForABody) {
  struct Case {
    const char* what;
    game::ItemData::Ptr item;  // none: "New item" empties the editor
    bool shown;
  };
  ASSERT_FALSE(editor->itemTemplates.empty());
  // The order matters: "New item" follows both the crate and the human, and after the human it
  // shows that the body settings go away again.
  const Case cases[] = {
      {"a crate", editor->itemTemplates.front(), false},
      {"new item after the crate", nullptr, false},
      {"the human", game::ItemCatalogue::Find(kHumanId), true},
      {"new item after the human", nullptr, false},
      {"a firearm", editor->weaponTemplates.front(), false},
  };
  for (const Case& c : cases) {
    if (c.item)
      ChooseTemplate(c.item);
    else
      Click("New item");
    engine.StepFrame();
    // A fatal failure inside a helper only leaves that helper, so the loop has to check for it
    // here to stop at the case that broke.
    ASSERT_FALSE(HasFatalFailure()) << c.what;
    EXPECT_EQ(BodySettingsShown(), c.shown) << c.what;
  }
}

TEST_F(ItemEditorBodyTemplateTest, AMovedLimbIsSavedAndTheSpawnedBodyKeepsIt) {
  ChooseTemplate(game::ItemCatalogue::Find(kHumanId));
  ASSERT_GT(editor->currentModularTargets.size(), 2u);
  game::EditableTarget* torso = editor->currentModularTargets[0].get();
  game::EditableTarget* head = editor->currentModularTargets[1].get();
  ASSERT_TRUE(torso->isParentTarget);

  // The torso holds the body together and takes no gizmo; the head does.
  ASSERT_TRUE(torso->isSelected);
  EXPECT_FALSE(editor->moveToolManager->gameObject()->activeSelf()) << "the torso stays where it is";
  // Taken relative to the parent, so it can be compared with the saved offset, which is also
  // measured from there.
  Vec3 template_head = head->transform()->localPosition();
  PressPart(head);
  ASSERT_TRUE(head->isSelected);
  ASSERT_TRUE(editor->moveToolManager->gameObject()->activeSelf());
  ASSERT_EQ(editor->moveToolManager->target.get(), head->transform());
  Vec3 at = head->transform()->position();
  DragWorld(at, at + Vec3{0, 0.4f, 0});
  Vec3 moved = head->transform()->localPosition();
  EXPECT_NEAR(moved.y - template_head.y, 0.4f, 0.05f) << "a longer neck";

  // Tried in test mode, the built body stands with the longer neck.
  Click("Test");
  engine.StepSeconds(1);
  game::HumanoidBehaviour* tried = nullptr;
  for (auto* h : engine::FindObjectsOfType<game::HumanoidBehaviour>()) tried = h;
  ASSERT_NE(tried, nullptr);
  ASSERT_GT(tried->bodyPartsBeh.size(), 1u);
  // Only the distance between the two parts is compared, because a simulated body may lean and
  // turn the offset.
  Vec3 neckOf = tried->bodyPartsBeh[1]->transform()->position() - tried->bodyPartsBeh[0]->transform()->position();
  EXPECT_NEAR(std::hypot(neckOf.x, neckOf.y), std::hypot(moved.x, moved.y), 0.08f);
  Click("Back to editing");
  engine.StepSeconds(0.5);

  Type(editor->nameField.get(), "Long neck");
  Click("Save");
  Answer("Ok");
  auto saved = engine::Records::FromJson<game::ModItemData>(
      *engine::Files::ReadText(game::ItemSaving::path() + "Long neck.bmod"));
  ASSERT_TRUE(saved);
  ASSERT_GT(saved->childOffsets.size(), 1u);
  // The tolerance is far tighter than for the bodies, since no physics or pointer movement lies
  // between the editor's value and the file.
  EXPECT_NEAR(saved->childOffsets[1].y, moved.y, 1e-3);
  EXPECT_NEAR(saved->childOffsets[1].x, moved.x, 1e-3);

  // In the sandbox the mod's head stands that much higher over its torso than a human's.
  ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
  // Nothing below uses the editor or its targets, which belong to the scene just left. Only the
  // saved record is carried over.
  engine.StepSeconds(1);
  // Spawns at the pointer, so the mouse is moved and a frame passes before the spawn. A null mod
  // means the catalogue human. The new body is recognised by standing within 1 unit of the
  // requested x, which works because the two are placed 6 units apart.
  auto spawn = [&](const game::ModItemData* mod, Vec2 world) -> game::HumanoidBehaviour* {
    engine::Input::InjectMouseMove(ToScreen({world.x, world.y, 0}));
    engine.StepFrame();
    if (mod)
      game::SpawnManager::Instance->SelectMod(*mod, nullptr, mod->name);
    else
      game::SpawnManager::Instance->Select(game::ItemCatalogue::Find(kHumanId));
    game::SpawnManager::Instance->Spawn();
    engine.StepFrame();
    for (auto* h : engine::FindObjectsOfType<game::HumanoidBehaviour>())
      if (std::abs(h->transform()->position().x - world.x) < 1) return h;
    return nullptr;
  };
  auto neck = [](game::HumanoidBehaviour* body) {
    Vec3 t = body->bodyPartsBeh[0]->transform()->position();
    Vec3 h = body->bodyPartsBeh[1]->transform()->position();
    return std::hypot(h.x - t.x, h.y - t.y);
  };
  game::HumanoidBehaviour* human = spawn(nullptr, {-3, 2});
  game::HumanoidBehaviour* longNeck = spawn(&*saved, {3, 2});
  ASSERT_TRUE(human && longNeck);
  // Confirms that index 1, which the neck measurement relies on, really is the head.
  ASSERT_EQ(human->bodyPartsBeh[1]->gameObject()->name, "Head");
  // Subtracting the ordinary human's neck leaves only the dragged 0.4, so anything from 0.32 to
  // 0.48 passes.
  EXPECT_NEAR(neck(longNeck) - neck(human), 0.4f, 0.08f);
  engine.StepSeconds(2);
  EXPECT_NEAR(neck(longNeck) - neck(human), 0.4f, 0.08f) << "the neck keeps its length as the body moves";
}

}  // namespace
}  // namespace content
