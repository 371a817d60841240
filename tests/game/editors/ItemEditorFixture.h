#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/FakeFilePicker.h"
#include "game/editors/ItemEditor.h"
#include "game/scene/CustomCategoryLoader.h"
#include "game/scene/Inventory.h"
#include "game/scene/ModDatabase.h"
#include "tests/game/support/SandboxFixture.h"

namespace game::testing {

// The item editor scene without layout: the editor with its fields, its single-part
// target, an inventory whose pages are Prop, Entity, Melee, Cloth and Firearm (in that
// order), the custom category loader and a fake file picker. Templates:
//   Crate  a single 2 kg part with a 40 x 20 picture (order 3)
//   Car    a body that is not in its own part list of two wheels (three parts in all)
//   Body   the Car laid out as a living body, for entity templates
//   Gun    a firearm with its barrel at (1, 0.25), damage 10 to 31, no shell effect
//   Knife  a blade with a stab angle of 30 and damage 20 to 40
//   Hat    a cloth worn on the wearable part 5 at (0, 0.5); OddHat fits no part (99)
// The weapon and melee editors and the cloth preview (on a five-limbed mannequin whose
// limbs wear the ids 1 to 5, spread 1 unit apart upwards) are the editor's.
class ItemEditorFixture : public SandboxFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the editor and runs its first frame; `adjust` may change its fields first.
  void BuildEditor(const std::function<void()>& adjust = {});
  // A PNG of the given size, written into the test's folder; returns its path.
  std::string WritePicture(const std::string& name, int width, int height);

  static ItemData::Ptr Item(int id, const std::string& prefab, ItemCategory category = ItemCategory::Prop);
  static ModularEditorTemplate Modular(int id, const std::string& prefab, bool isEntity = false);

  // The names of the live mod-list entries, in list order.
  std::vector<std::string> ListedNames() const;

  ItemEditor* editor = nullptr;
  ModDatabase* cache = nullptr;
  Inventory* inventory = nullptr;
  CustomCategoryLoader* categories = nullptr;
  engine::FakeFilePicker* picker = nullptr;
  WeaponEditor* weapons = nullptr;
  MeleeEditor* melee = nullptr;
  HumanoidPreviewBuilder* preview = nullptr;
  ItemData::Ptr crate, gun, knife, hat, oddHat;
  ModularEditorTemplate car, body;
};

}  // namespace game::testing
