/*
 * Chooses the shirt in the item editor's template list and checks that it appears on a preview
 * human made of one picture per body part. The shirt's cell is found by its icon, and pressing its
 * button makes the editor set up the preview, which is then asked for its parts by where clothes
 * are worn.
 */
#include <gtest/gtest.h>

#include "content/catalogue/Clothes.h"
#include "content/catalogue/Humans.h"
#include "content/scenes/ItemEditorScene.h"
#include "content/scenes/SandboxScene.h"
#include "engine/io/Prefs.h"
#include "engine/object/Scene.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/editors/HumanoidPreviewBuilder.h"
#include "game/editors/ItemEditor.h"
#include "game/scene/ItemCatalogue.h"

namespace content {
namespace {

// The cell of the editor's template list that shows `id`'s catalogue icon.
engine::Button* CellOf(game::ItemEditor& editor, int32_t id) {
  auto icon = game::ItemCatalogue::Find(id)->itemIcon;
  engine::Transform* list = editor.clothContent.get();
  for (int i = 0; i < list->childCount(); ++i) {
    engine::GameObject* cell = list->GetChild(i)->gameObject();
    auto images = cell->GetComponentsInChildren<engine::Image>(true);
    // The last image in a cell is the one compared with the icon. Inactive children are searched
    // too, and a cell without images is skipped because it has no last element to read.
    if (!images.empty() && images.back()->sprite == icon) return cell->GetComponentInChildren<engine::Button>(true);
  }
  return nullptr;
}

TEST(ItemEditorClothPreviewTest, ChoosingTheShirtHangsItOnTheTorsoOfAFlatHuman) {
  engine::TestEngine engine;
  engine::Prefs::SetInt("Tutorial#0", 1);
  RegisterSandboxScene();
  RegisterItemEditorScene();
  ASSERT_TRUE(engine::SceneManager::LoadScene(kItemEditorScene));
  engine.StepFrames(2);
  game::ItemEditor* editor = game::ItemEditor::Instance;
  ASSERT_TRUE(editor && editor->humanoidPreviewBuilder);
  engine::Button* shirt = CellOf(*editor, kShirtId);
  ASSERT_NE(shirt, nullptr) << "the shirt is among the templates";
  shirt->Press();
  engine.StepFrames(1);
  game::HumanoidPreviewBuilder& preview = *editor->humanoidPreviewBuilder;
  EXPECT_EQ(preview.spawnedPreviewParts.size(), 10u) << "one picture per body part";
  game::HumanoidPreviewPart* torso = preview.GetPreviewByCloth(kWearTorso);
  ASSERT_NE(torso, nullptr);
  EXPECT_EQ(editor->currentTarget->transform()->parent(), torso->transform()) << "the shirt hangs on the torso";
  EXPECT_TRUE(editor->currentTarget->isCloth);
  game::HumanoidPreviewPart* head = preview.GetPreviewByCloth(kWearHead);
  ASSERT_NE(head, nullptr);
  // Parts left piled on one spot would fail this, since the head must be more than 0.3 above the
  // torso.
  EXPECT_GT(head->transform()->position().y, torso->transform()->position().y + 0.3f) << "laid out as the human stands";
}

}  // namespace
}  // namespace content
