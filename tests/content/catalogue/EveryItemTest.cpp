#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/core/Interactable.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Ref;

class EveryItemTest : public testing::CatalogueFixture {};

// Each item of the catalogue is spawned, left to settle, activated twice and removed,
// one at a time; none may log an error on the way.
TEST_F(EveryItemTest, EachItemSpawnsActivatesAndGoesWithoutAnError) {
  std::vector<game::ItemData::Ptr> items = game::ItemCatalogue::Items();
  ASSERT_GT(items.size(), 100u);
  for (const game::ItemData::Ptr& item : items) {
    if (item->itemCategory == game::ItemCategory::Entity) continue;  // bodies have tests of their own
    SCOPED_TRACE(item->prefab);
    engine::LogCapture log;
    Ref<GameObject> copy = engine::Instantiate(item->prefab, {0, 2, 0}, engine::Quaternion::identity());
    ASSERT_TRUE(copy);
    StepFrames(20);
    for (int i = 0; i < 2 && copy; ++i) {
      if (auto* button = copy->GetComponent<game::Interactable>()) button->Interact();
      StepFrames(30);
    }
    if (copy) engine::Object::Destroy(copy.get());
    StepFrames(2);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << "logged an error";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Exception, "")) << "threw";
  }
}

}  // namespace
}  // namespace content
