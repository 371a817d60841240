#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteShapeRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

class RendererPassesTest : public ::testing::Test {
 protected:
  TestEngine engine;
  std::shared_ptr<Material> a = std::make_shared<Material>(Shader::spriteUnlit());
  std::shared_ptr<Material> b = std::make_shared<Material>(Shader::spriteUnlit());
  std::shared_ptr<Texture2D> tex = *Texture2D::Create(8, 4);

  static std::vector<const Material*> Materials(const RenderQueue& q) {
    std::vector<const Material*> out;
    for (const DrawItem& item : q.items()) out.push_back(item.key.material);
    return out;
  }
  // Area covered by the triangles drawn with one material.
  static float Area(const RenderQueue& q, const Material* m) {
    float area = 0;
    for (const DrawItem& item : q.items()) {
      if (item.key.material != m) continue;
      for (uint32_t i = item.firstIndex; i < item.firstIndex + item.indexCount; i += 3) {
        Vec3 p = q.vertices()[q.indices()[i]].position, r = q.vertices()[q.indices()[i + 1]].position,
             s = q.vertices()[q.indices()[i + 2]].position;
        area += std::fabs((r.x - p.x) * (s.y - p.y) - (s.x - p.x) * (r.y - p.y)) / 2;
      }
    }
    return area;
  }
};

// A renderer clipped by several mask materials draws its whole geometry once with each,
// in slot order, even where sorting would otherwise tie; empty slots draw nothing.
TEST_F(RendererPassesTest, ARendererDrawsOncePerMaterialInOrder) {
  auto* r = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
  r->sprite = Sprite::Create(tex, Rect(0, 0, 8, 4), {0.5f, 0.5f}, 8.0f);
  r->SetSharedMaterials({b, nullptr, a});
  RenderQueue q;
  r->EmitAllPasses(q);
  q.Sort();
  EXPECT_EQ(Materials(q), (std::vector<const Material*>{b.get(), a.get()}));
  EXPECT_FLOAT_EQ(Area(q, a.get()), Area(q, b.get()));
  EXPECT_TRUE(r->isVisibleTo(~0));
  EXPECT_EQ(r->sharedMaterial(), b);

  r->SetSharedMaterials({nullptr});
  EXPECT_FALSE(r->isVisibleTo(~0)) << "a renderer with no material is not drawn";
  r->SetSharedMaterial(a);
  EXPECT_EQ(r->sharedMaterials().size(), 1u);
}

// The shape's fill draws with the first slot and its edge band with the second, once each:
// an L of area 3 is filled exactly (a concave outline), and each side gets edge sprites.
TEST_F(RendererPassesTest, AShapeDrawsItsFillAndEdgeWithTheirOwnSlots) {
  auto* shape = GameObject::Create("Shape")->AddComponent<SpriteShapeRenderer>();
  EXPECT_EQ(shape->sharedMaterials().size(), 2u);
  shape->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  shape->fillTexture = tex;
  shape->edgeSprite = Sprite::Create(tex, Rect(0, 0, 8, 4), {0.5f, 0.5f}, 8.0f);
  shape->edgeHeight = 0.5f;  // one edge sprite per unit of outline
  shape->SetSharedMaterials({a, b});
  RenderQueue q;
  shape->EmitAllPasses(q);
  EXPECT_NEAR(Area(q, a.get()), 3.0f, 1e-4);
  EXPECT_NEAR(Area(q, b.get()), 8 * 0.5f, 1e-4) << "a band half a unit thick along 8 units of outline";
  size_t edgeQuads = 0;
  for (const DrawItem& item : q.items())
    if (item.key.material == b.get()) edgeQuads += item.indexCount / 6;
  EXPECT_EQ(edgeQuads, 8u);

  shape->edgeSprite = nullptr;
  shape->SetSharedMaterials({a});
  RenderQueue fillOnly;
  shape->EmitAllPasses(fillOnly);
  EXPECT_EQ(Materials(fillOnly), std::vector<const Material*>(fillOnly.items().size(), a.get()));
  shape->points = {{0, 0}, {1, 0}, {2, 0}};
  RenderQueue none;
  shape->EmitAllPasses(none);
  EXPECT_TRUE(none.empty()) << "a flat outline fills nothing";
}

}  // namespace
}  // namespace engine
