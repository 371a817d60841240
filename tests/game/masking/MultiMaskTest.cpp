/*
 * Checks how masks are packed into one float array per mask type and texture, and how that array
 * reaches materials and renderers. A mask joins its array when its object becomes active and
 * leaves it when disabled, so the tests work through activation and read the array back. After a
 * header float, 7-float records grow upwards from index 1, while 4-float rectangles grow downwards
 * from the end. Stepping a frame brings the records and the data texture into line with the
 * transforms.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/MultiMask.h"
#include "game/masking/MultiMaskData.h"
#include "game/masking/MultiMaskHandler.h"
#include "game/masking/MultiMaskUpdater.h"
#include "game/masking/MultiMaskedSprite.h"

namespace game {
namespace {

class MultiMaskTest : public ::testing::Test {
 protected:
  engine::TestEngine engine;
  std::shared_ptr<engine::Texture2D> atlas = *engine::Texture2D::Create(64, 64);

  // Each call makes a new Sprite, so masks that share a rectangle in these tests do so by its
  // coordinates and not by sprite identity. The default 8 x 4 pixels at 8 pixels per unit cover 1
  // x 0.5 units.
  std::shared_ptr<engine::Sprite> SpriteAt(float x, float y, float w = 8, float h = 4) {
    return engine::Sprite::Create(atlas, engine::Rect(x, y, w, h), {0.5f, 0.5f}, 8.0f);
  }
  // The object stays inactive until sprite and type are set, because activation registers the mask
  // and picks its array from those two fields.
  MultiMask* AddMask(std::shared_ptr<engine::Sprite> sprite, MaskType type = MaskType::Hard_Inside_Lit,
                     engine::Vec3 pos = {}) {
    auto* go = engine::GameObject::Create("Mask");
    go->SetActive(false);
    go->transform()->SetPosition(pos);
    auto* m = go->AddComponent<MultiMask>();
    m->maskSprite = std::move(sprite);
    m->maskType = type;
    go->SetActive(true);
    return m;
  }
  // dynamic_cast passes null through, so an unregistered mask gives null here too.
  static MultiMaskData* DataOf(const MultiMask* m) { return dynamic_cast<MultiMaskData*>(m->MultiMaskData()); }
  // The range is not checked: from + count must not exceed the size of d.
  static std::vector<float> Floats(const std::vector<float>& d, size_t from, size_t count) {
    return {d.begin() + static_cast<std::ptrdiff_t>(from), d.begin() + static_cast<std::ptrdiff_t>(from + count)};
  }
};

TEST_F(MultiMaskTest, FreshArray) {
  auto fresh = MultiMaskUtility::CreateMaskData(256);
  EXPECT_EQ(fresh.data.size(), 256u);
  // The header holds the index where the next record goes. With no records that is 1, right behind
  // the header itself.
  EXPECT_EQ(fresh.data[0], 1.0f);
  EXPECT_TRUE(fresh.rectCounter.empty());
  ASSERT_TRUE(fresh.texture);
  // Four floats fit in a texel, so 256 floats need 64 texels in a single row.
  EXPECT_EQ(fresh.texture->width(), 64);
  EXPECT_EQ(fresh.texture->height(), 1);
  EXPECT_TRUE(fresh.texture->isFloat());
  EXPECT_EQ(fresh.texture->filterMode(), engine::FilterMode::Point);
}

TEST_F(MultiMaskTest, RecordsAndSharedRectangles) {
  MultiMask* a = AddMask(SpriteAt(2, 1));
  MultiMaskData* data = DataOf(a);
  ASSERT_TRUE(data);
  EXPECT_EQ(a->DataIndex(), 1);
  EXPECT_EQ(data->data()[0], 8.0f);
  // Rectangle 1 takes the last four floats, from 256 - 4 = 252, stored as its min and max corners:
  // 2 + 8 = 10 and 1 + 4 = 5.
  EXPECT_EQ(Floats(data->data(), 252, 4), (std::vector<float>{2, 1, 10, 5}));
  // Offset 5 of a record, here index 1 + 5, holds the rectangle id, which counts from 1.
  EXPECT_EQ(data->data()[6], 1.0f);

  MultiMask* b = AddMask(SpriteAt(2, 1));
  EXPECT_EQ(DataOf(b), data);
  EXPECT_EQ(b->DataIndex(), 8);
  // One user count per rectangle, with id 1 at position 0.
  EXPECT_EQ(data->rectCounter(), (std::vector<int>{2}));
  EXPECT_EQ(data->data()[0], 15.0f);

  MultiMask* soft = AddMask(SpriteAt(2, 1), MaskType::Soft_Inside_Lit);
  EXPECT_NE(DataOf(soft), data) << "one data per type";
  EXPECT_EQ(DataOf(soft)->data()[0], 7.0f);
  auto other = *engine::Texture2D::Create(8, 8);
  MultiMask* elsewhere = AddMask(engine::Sprite::Create(other, engine::Rect(0, 0, 8, 8)));
  EXPECT_NE(DataOf(elsewhere), data) << "one data per texture";

  MultiMask* none = AddMask(nullptr);
  EXPECT_EQ(none->MultiMaskData(), nullptr);
  none->SetEnabled(false);  // cancelling an unregistered mask does nothing
}

TEST_F(MultiMaskTest, PerFrameUpdateWritesEveryRecord) {
  MultiMask* a = AddMask(SpriteAt(0, 0), MaskType::Hard_Inside_Lit, {1, 2, 0});
  a->alphaCutoff = 0.6f;
  a->transform()->SetEulerAngles({0, 0, -90});
  a->transform()->SetLocalScale({2, 4, 1});
  engine.StepFrame();
  MultiMaskData* data = DataOf(a);
  auto r = Floats(data->data(), 1, 7);
  EXPECT_FLOAT_EQ(r[0], 1);
  EXPECT_FLOAT_EQ(r[1], 2);
  // The angle is kept in radians and wrapped to a positive value: -90 degrees is read back as 270,
  // or 4.712389.
  EXPECT_NEAR(r[2], 4.712389f, 1e-4);
  EXPECT_FLOAT_EQ(r[3], 0.25f);
  EXPECT_FLOAT_EQ(r[4], 0.5f);
  EXPECT_FLOAT_EQ(r[5], 1);
  EXPECT_FLOAT_EQ(r[6], 0.6f);
  EXPECT_EQ(data->Material()->GetTexture("_MaskData"), data->dataTexture());
  EXPECT_EQ(data->Material()->GetTexture("_MaskTex"), atlas);
  // Texel 0 packs the header and the first three floats of record 1, so red is the next free
  // index, 1 + 7, and green is the mask's x position.
  EXPECT_FLOAT_EQ(data->dataTexture()->GetPixel(0, 0).r, 8.0f);
  EXPECT_FLOAT_EQ(data->dataTexture()->GetPixel(0, 0).g, 1.0f);

  ASSERT_TRUE(MultiMaskUpdater::Get());
  EXPECT_EQ(MultiMaskUpdater::Get()->gameObject()->name, "MultiMaskUpdater");
  engine::GameObject::Create("Stray")->AddComponent<MultiMaskUpdater>();
  // Init finds the updater recorded earlier and adds none, so the count stays at that one plus the
  // stray.
  MultiMaskUpdater::Init();
  EXPECT_EQ(engine::FindObjectsOfType<MultiMaskUpdater>(true).size(), 2u) << "a recorded updater is kept";
}

TEST_F(MultiMaskTest, RemovalClosesTheGapAndDropsUnusedRectangles) {
  MultiMask* a = AddMask(SpriteAt(0, 0), MaskType::Hard_Inside_Lit, {1, 0, 0});
  MultiMask* b = AddMask(SpriteAt(8, 0), MaskType::Hard_Inside_Lit, {2, 0, 0});
  MultiMask* c = AddMask(SpriteAt(8, 0), MaskType::Hard_Inside_Lit, {3, 0, 0});
  engine.StepFrame();
  MultiMaskData* data = DataOf(a);
  EXPECT_EQ(data->rectCounter(), (std::vector<int>{1, 2}));

  // a was rectangle 1's only user: rectangle 2 moves into id 1 and b, c point there.
  a->SetEnabled(false);
  EXPECT_EQ(a->MultiMaskData(), nullptr);
  EXPECT_EQ(b->DataIndex(), 1);
  EXPECT_EQ(c->DataIndex(), 8);
  // Three records had put the header at 22; one removal takes 7 off.
  EXPECT_EQ(data->data()[0], 15.0f);
  EXPECT_FLOAT_EQ(data->data()[1], 2.0f) << "b's record moved down";
  EXPECT_FLOAT_EQ(data->data()[8], 3.0f) << "c's record moved down";
  EXPECT_EQ(data->rectCounter(), (std::vector<int>{2}));
  // Rectangle 2 was stored at 248. Taking over id 1 moves its corners to 252, and the ids at 1 + 5
  // and 8 + 5 must change from 2 to 1 with it.
  EXPECT_EQ(Floats(data->data(), 252, 4), (std::vector<float>{8, 0, 16, 4}));
  EXPECT_EQ(data->data()[6], 1.0f);
  EXPECT_EQ(data->data()[13], 1.0f);

  // Removing one user of a shared rectangle keeps it.
  b->SetEnabled(false);
  EXPECT_EQ(c->DataIndex(), 1);
  EXPECT_EQ(data->rectCounter(), (std::vector<int>{1}));
  EXPECT_EQ(data->data()[6], 1.0f);
}

TEST_F(MultiMaskTest, AFullArrayDoublesAndKeepsItsRectangles) {
  MultiMask* first = AddMask(SpriteAt(0, 0));
  MultiMaskData* data = DataOf(first);
  AddMask(SpriteAt(8, 0));
  // Two rectangles take 8 floats: 35 records of 7 after the header fill 256, the next doubles.
  for (int i = 0; i < 33; ++i) AddMask(SpriteAt(0, 0));
  // With 35 masks the records end at 1 + 35 * 7 = 246, and the 8 rectangle floats bring that to
  // 254. One more record needs 261.
  EXPECT_EQ(data->data().size(), 256u);
  MultiMask* last = AddMask(SpriteAt(8, 0));
  EXPECT_EQ(data->data().size(), 512u);
  EXPECT_EQ(data->dataTexture()->width(), 128);
  EXPECT_EQ(last->DataIndex(), 1 + 35 * 7);
  // Rectangles are addressed from the end, so doubling moves them from 252 and 248 to 508 and 504.
  EXPECT_EQ(Floats(data->data(), 508, 4), (std::vector<float>{0, 0, 8, 4}));
  EXPECT_EQ(Floats(data->data(), 504, 4), (std::vector<float>{8, 0, 16, 4}));
  EXPECT_EQ(data->data()[last->DataIndex() + 5], 2.0f);
  EXPECT_EQ(data->rectCounter(), (std::vector<int>{34, 2}));
  engine.StepFrame();
  EXPECT_EQ(data->Material()->GetTexture("_MaskData"), data->dataTexture());
}

TEST_F(MultiMaskTest, RenderersDrawWithEveryMaterialOfTheirTypeOrTheDefault) {
  auto* go = engine::GameObject::Create("Fill");
  auto* r = go->AddComponent<engine::SpriteRenderer>();
  auto* masked = go->AddComponent<MultiMaskedSprite>();
  const auto& fallback = MaskMaterialHandler::DefaultMultiMaskMaterials()[0];
  EXPECT_EQ(masked->sharedMaterials(), (std::vector<std::shared_ptr<engine::Material>>{fallback}));
  EXPECT_EQ(r->sharedMaterial(), fallback);

  MultiMask* a = AddMask(SpriteAt(0, 0));
  auto other = *engine::Texture2D::Create(8, 8);
  MultiMask* b = AddMask(engine::Sprite::Create(other, engine::Rect(0, 0, 8, 8)));
  auto materialA = DataOf(a)->Material();
  auto materialB = DataOf(b)->Material();
  auto texture = DataOf(a)->dataTexture();
  EXPECT_EQ(masked->sharedMaterials(), (std::vector<std::shared_ptr<engine::Material>>{materialA, materialB}));

  a->SetEnabled(false);
  // The test still holds both shared pointers, so IsAlive turning false shows that removing the
  // last mask destroys the objects explicitly, not by dropping references.
  EXPECT_FALSE(materialA->IsAlive());
  EXPECT_FALSE(texture->IsAlive());
  EXPECT_TRUE(MultiMaskHandler::MaskClusters()[0].count(atlas->GetInstanceID()) == 0);
  EXPECT_EQ(masked->sharedMaterials(), (std::vector<std::shared_ptr<engine::Material>>{materialB}));
  b->SetEnabled(false);
  EXPECT_EQ(masked->sharedMaterials(), (std::vector<std::shared_ptr<engine::Material>>{fallback}));

  masked->SetEnabled(false);
  EXPECT_EQ(r->sharedMaterial(), MaskMaterialHandler::DefaultLit());
}

}  // namespace
}  // namespace game
