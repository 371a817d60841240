#pragma once
#include <gtest/gtest.h>

#include "../../game/support/SandboxFixture.h"
#include "content/catalogue/Catalogue.h"
#include "engine/object/Templates.h"
#include "game/scene/ItemCatalogue.h"

namespace content::testing {

// The game fixture with the whole catalogue registered.
class CatalogueFixture : public game::testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    RegisterCatalogue();
  }
  // A copy of catalogue item `id` at `at`, checked to sit on the `category` page.
  engine::GameObject* Spawn(int32_t id, engine::Vec3 at, game::ItemCategory category) {
    game::ItemData::Ptr item = game::ItemCatalogue::Find(id);
    EXPECT_NE(item, nullptr) << "catalogue id " << id;
    if (!item) return nullptr;
    EXPECT_EQ(item->itemCategory, category);
    return engine::Instantiate(item->prefab, at, engine::Quaternion::identity());
  }
};

}  // namespace content::testing
