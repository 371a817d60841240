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
  ItemData::Ptr crate, gun;
  ModularEditorTemplate car, body;
};

}  // namespace game::testing
