/*
 * Checks the static helpers of Utility: contact strength, facing side, component and texture
 * copies, trigger outlines, cloth copies and pointer queries. Tests that need scene objects start
 * a TestEngine of their own and build a small scene in it. Some state lives outside that engine,
 * namely the input, the screen size override, isHoldingUI, the dragged object and the disable
 * counter, so the tests that use it set it before measuring and, where it could leak, put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ModularObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/living/ClothBehaviour.h"
#include "game/tools/DragTool.h"

using namespace engine;
using game::Utility;

namespace {

// Shared by all Effect objects and not tied to one engine, so a test sets it to 0 right before the
// step it measures.
int effectDisables = 0;
struct Effect : Behaviour {
  float strength = 1;
  std::string label = "none";
  int enables = 0;
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++effectDisables; }
};
// Has a strength field just like Effect, so a copy that matched fields by name would be caught.
// Only the type may decide.
struct OtherEffect : Behaviour {
  float strength = 1;
};

// Colours each pixel by its position, red from x and green from y, so a copied pixel tells where
// it came from. Pixel (2, 3) has red 20 and green 30. Values wrap above 255, so positions are
// unique only up to 25 on each axis.
std::shared_ptr<Texture2D> Checker(int w, int h) {
  auto t = *Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, Color32(uint8_t(x * 10), uint8_t(y * 10), 7, 255));
  return t;
}

}  // namespace

TEST(UtilityHelpers, ImpulseIsTheStrongestPositiveNormalImpulse) {
  auto contacts = [](std::initializer_list<float> impulses) {
    std::vector<ContactPoint2D> out;
    for (float i : impulses) out.push_back(ContactPoint2D{.normalImpulse = i});
    return out;
  };
  // A NaN compares false with everything, so it must neither win nor wipe out the maximum found so
  // far: {1, NaN, 3, 2} still gives 3. Lists that are empty or have no positive value give 0.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    std::vector<ContactPoint2D> contacts;
    float expected;
  };
  for (const auto& c : {Case{{}, 0}, Case{contacts({-1, -2}), 0}, Case{contacts({1, nan, 3, 2}), 3},
                        Case{contacts({nan}), 0}})
    EXPECT_FLOAT_EQ(Utility::Impulse(c.contacts), c.expected);
}

TEST(UtilityHelpers, ObjectSideAndFlip) {
  TestEngine engine;
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent->transform());
  // The side is the sign of the local x scale, and 0 counts as the negative side.
  for (auto [scale, side] : {std::pair{2.0f, 1}, {0.0f, -1}, {-0.5f, -1}}) {
    child->transform()->SetLocalScale({scale, 1, 1});
    EXPECT_EQ(Utility::GetObjectSide(child->transform()), side) << "x scale " << scale;
  }
  child->transform()->SetLocalScale({1, 1, 1});
  // The child's own scale is 1, but multiplied by its parent's -1 it is seen mirrored. The local
  // version answers 1 and the lossy version -1, so the two are not interchangeable below a flipped
  // parent.
  parent->transform()->SetLocalScale({-1, 1, 1});
  EXPECT_EQ(Utility::GetObjectSide(child->transform()), 1);
  EXPECT_EQ(Utility::GetObjectSideLossy(child->transform()), -1);

  child->transform()->SetLocalScale({2, 3, 4});
  Utility::FlipObject(child->transform());
  // Flipping negates x and keeps y, but z does not survive: 4 becomes 0.
  EXPECT_EQ(child->transform()->localScale(), (Vec3{-2, 3, 0}));
}

TEST(UtilityHelpers, CopiesSettingsOnlyBetweenTheSameType) {
  TestEngine engine;
  auto* go = GameObject::Create("a");
  auto* source = go->AddComponent<Effect>();
  source->strength = 5;
  source->label = "burn";
  auto* other = go->AddComponent<OtherEffect>();
  // The target comes first and the source second. A type mismatch is reported by null, and on
  // success the target itself is returned.
  EXPECT_EQ(Utility::GetCopyOf(other, source), nullptr);
  EXPECT_FLOAT_EQ(other->strength, 1) << "nothing copied between different types";

  auto* target = GameObject::Create("b")->AddComponent<Effect>();
  EXPECT_EQ(Utility::GetCopyOf(target, source), target);
  EXPECT_FLOAT_EQ(target->strength, 5);
  EXPECT_EQ(target->label, "burn");

  // The component is added first and filled afterwards, so code in OnEnable cannot rely on the
  // copied settings.
  auto* added = Utility::AddCopiedComponent(GameObject::Create("c"), source);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->label, "burn");
  EXPECT_EQ(added->enables, 1) << "the enable step ran with the defaults before the copy";

  auto* copied = dynamic_cast<Effect*>(Utility::CopyComponent(source, GameObject::Create("d")));
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->strength, 5);
}

TEST(UtilityHelpers, CopyingADisabledComponentDisablesTheCopyProperly) {
  TestEngine engine;
  auto* source = GameObject::Create("a")->AddComponent<Effect>();
  source->SetEnabled(false);
  auto* target = GameObject::Create("b")->AddComponent<Effect>();
  effectDisables = 0;
  // The disabled state has to go through the normal switch. Overwriting the flag alone would skip
  // OnDisable, and the target would keep running whatever its enable step had started.
  Utility::GetCopyOf(target, source);
  EXPECT_FALSE(target->enabled());
  EXPECT_FALSE(target->isActiveAndEnabled());
  EXPECT_EQ(effectDisables, 1);
  target->SetEnabled(true);
  EXPECT_TRUE(target->isActiveAndEnabled());
}

TEST(UtilityHelpers, PolygonTriggerPushesEveryPointOutwardPerAxis) {
  TestEngine engine;
  auto* go = GameObject::Create("mod");
  auto* poly = go->AddComponent<PolygonCollider2D>();
  // Each coordinate moves by 0.1 away from 0 according to its own sign, not along the edge
  // normals: (-1, -1) becomes (-1.1, -1.1) and (2, 0) becomes (2.1, 0.1).
  poly->SetPath(0, {{-1, -1}, {2, 0}, {0, 1}});
  auto* trigger = Utility::CreatePolygonTrigger(poly, 0.1f);
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger());
  ASSERT_EQ(trigger->pathCount(), 1);
  auto path = trigger->GetPath(0);
  ASSERT_EQ(path.size(), 3u);
  EXPECT_NEAR(path[0].x, -1.1f, 1e-6);
  EXPECT_NEAR(path[0].y, -1.1f, 1e-6);
  EXPECT_NEAR(path[1].x, 2.1f, 1e-6);
  EXPECT_NEAR(path[1].y, 0.1f, 1e-6) << "0 counts as positive";
  EXPECT_NEAR(path[2].x, 0.1f, 1e-6);
  EXPECT_EQ(Utility::CreatePolygonTrigger(nullptr, 0.1f), nullptr);
  // The trigger is added to the object of the source collider, next to it. The call with null
  // added nothing, so the count is 2.
  EXPECT_EQ(go->GetComponents<PolygonCollider2D>().size(), 2u);
}

TEST(UtilityHelpers, PixelPositionOnATransformedSprite) {
  TestEngine engine;
  auto* go = GameObject::Create("cloth");
  auto* renderer = go->AddComponent<SpriteRenderer>();
  renderer->sprite = Sprite::Create(Checker(100, 50), {0, 0, 100, 50}, {0.5f, 0.5f}, 100);  // 1 x 0.5 units
  go->transform()->SetPosition({10, 0, 0});
  go->transform()->SetLocalScale({2, 2, 1});
  go->transform()->SetEulerAngles({0, 0, 90});  // the sprite's top now faces -x
  struct Case {
    Vec3 point;
    Vec2 uv;
  };
  // The result is a position from 0 to 1 within the sprite, not a pixel index. For (9.5, -1) the
  // offset is (-0.5, -1). Undoing the 90 degree turn gives (-1, 0.5), undoing the scale of 2 gives
  // (-0.5, 0.25), and on a sprite of 1 x 0.5 units around its centre that is (0, 1).
  for (auto c : {Case{{10, 0, 0}, {0.5f, 0.5f}}, Case{{9.5f, -1, 0}, {0, 1}}, Case{{10.5f, 1, 0}, {1, 0}},
                 Case{{10, 0.5f, 0}, {0.75f, 0.5f}}}) {
    Vec2 uv = Utility::GetPixelPosition(renderer, go->transform(), c.point);
    EXPECT_NEAR(uv.x, c.uv.x, 1e-4) << c.point.x << "," << c.point.y;
    EXPECT_NEAR(uv.y, c.uv.y, 1e-4) << c.point.x << "," << c.point.y;
  }
  // A zero scale cannot be inverted, and a plain division would give infinity or NaN. Only a
  // finite result is required here, not a particular one.
  go->transform()->SetLocalScale({0, 0, 1});
  Vec2 degenerate = Utility::GetPixelPosition(renderer, go->transform(), {10, 0, 0});
  EXPECT_TRUE(std::isfinite(degenerate.x) && std::isfinite(degenerate.y));
}

TEST(UtilityHelpers, TextureCopyGivesTheRendererItsOwnPixels) {
  TestEngine engine;
  auto atlas = Checker(8, 8);
  atlas->name = "atlas";
  auto* renderer = GameObject::Create("piece")->AddComponent<SpriteRenderer>();
  // The sprite covers 4 x 2 pixels from (2, 3) of the atlas, so copy pixel (3, 1) comes from atlas
  // pixel (5, 4). The new sprite's rectangle starts at (0, 0), while pivot and pixels per unit are
  // kept so that the piece does not move or change size on screen.
  renderer->sprite = Sprite::Create(atlas, {2, 3, 4, 2}, {0.25f, 1}, 32);
  auto copy = Utility::CopyTextureWithSprite(renderer);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->width(), 4);
  EXPECT_EQ(copy->height(), 2);
  EXPECT_EQ(copy->filterMode(), FilterMode::Point);
  EXPECT_EQ(Color32(copy->GetPixel(0, 0)), Color32(atlas->GetPixel(2, 3)));
  EXPECT_EQ(Color32(copy->GetPixel(3, 1)), Color32(atlas->GetPixel(5, 4)));
  EXPECT_EQ(renderer->sprite->texture(), copy);
  EXPECT_EQ(renderer->sprite->rect(), (Rect{0, 0, 4, 2}));
  EXPECT_EQ(renderer->sprite->normalizedPivot(), (Vec2{0.25f, 1}));
  EXPECT_FLOAT_EQ(renderer->sprite->pixelsPerUnit(), 32);
  copy->SetPixel(0, 0, Color::clear());
  EXPECT_EQ(atlas->GetPixel(2, 3).a, 1) << "the atlas is not touched by edits of the copy";

  // Makes a new sprite on the same texture, without copying pixels. Going from 32 to 64 pixels per
  // unit halves the drawn size, and the pivot is kept.
  auto resized = Utility::ChangeSpritePPU(renderer->sprite, 64, false);
  EXPECT_EQ(resized->texture(), copy);
  EXPECT_EQ(resized->normalizedPivot(), (Vec2{0.25f, 1}));
  EXPECT_FLOAT_EQ(resized->pixelsPerUnit(), 64);
  auto whole = Utility::CreateSpriteFromTexture(atlas, 16, true);
  EXPECT_EQ(whole->rect(), (Rect{0, 0, 8, 8}));
  EXPECT_EQ(whole->normalizedPivot(), (Vec2{0.5f, 0.5f}));
}

TEST(UtilityHelpers, ClothCopyTakesTheTemplatesScaleAndHidesItsChildren) {
  TestEngine engine;
  auto* cloth = GameObject::Create("vest");
  // The negative x checks that the copy keeps the side the template faces. As with flipping, z
  // ends at 0.
  cloth->transform()->SetLocalScale({-1.5f, 2, 1});
  GameObject::Create("pocket", cloth->transform());
  auto* copy = Utility::CreateCloth(cloth, {3, 4}, nullptr, false, true, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->position(), (Vec3{3, 4, 0}));
  EXPECT_EQ(copy->transform()->localScale(), (Vec3{-1.5f, 2, 0}));
  ASSERT_EQ(copy->transform()->childCount(), 1);
  EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST(UtilityHelpers, ClothCopyLeavesItsModularItemAndTheDrag) {
  TestEngine engine;
  auto* cloth = GameObject::Create("helmet");
  cloth->AddComponent<Rigidbody2D>();
  cloth->AddComponent<game::ClothBehaviour>();
  cloth->AddComponent<FixedJoint2D>();
  cloth->AddComponent<TargetJoint2D>();
  auto* pb = cloth->AddComponent<game::PhysicalBehaviour>();
  // Identity and membership belong to the original: the first copy gets the id -1 and no modular
  // object, so that it does not act as the same item, and the template must keep its 12.
  pb->itemID = 12;
  pb->modularObject = cloth->AddComponent<game::ModularObject>();
  game::DragTool::draggedObject = cloth;

  auto* copy = Utility::CreateCloth(cloth, {0, 0}, nullptr, false, false, true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<FixedJoint2D>(), nullptr);
  EXPECT_EQ(copy->GetComponent<TargetJoint2D>(), nullptr) << "the template is being dragged";
  EXPECT_EQ(copy->GetComponent<game::PhysicalBehaviour>()->modularObject.get(), nullptr);
  EXPECT_EQ(copy->GetComponent<game::PhysicalBehaviour>()->itemID, -1);
  EXPECT_EQ(pb->itemID, 12) << "the template keeps its own";

  game::DragTool::draggedObject = nullptr;
  // With the drag over and the last argument false, the target joint is carried over and the copy
  // keeps the id 12.
  auto* second = Utility::CreateCloth(cloth, {0, 0}, nullptr, false, false, false);
  EXPECT_NE(second->GetComponent<TargetJoint2D>(), nullptr);
  EXPECT_EQ(second->GetComponent<game::PhysicalBehaviour>()->itemID, 12);
}

TEST(UtilityHelpers, PointerOverTheInterfaceAndInTheWorld) {
  TestEngine engine;
  Input::Reset();
  ScreenInfo::SetSizeOverride(800, 600);
  Utility::isHoldingUI = false;
  // An injected position is seen only after a frame has been stepped, so each move below is
  // followed by StepFrame before the query.
  Input::InjectMouseMove({400, 300});
  engine.StepFrame();
  EXPECT_FALSE(Utility::IsPointerOverUIObject()) << "no interface in the scene";

  auto* canvas = Canvas::Create("Canvas");
  auto* button = GameObject::Create("button", canvas->transform());
  // The 100 x 100 button sits in the middle of the 800 x 600 screen and so covers the pointer at
  // (400, 300). The next position, (10, 10), lies well outside it.
  button->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
  button->AddComponent<Image>();
  EXPECT_TRUE(Utility::IsPointerOverUIObject());
  Input::InjectMouseMove({10, 10});
  engine.StepFrame();
  EXPECT_FALSE(Utility::IsPointerOverUIObject());
  Utility::isHoldingUI = true;
  EXPECT_TRUE(Utility::IsPointerOverUIObject()) << "a press that began on the interface still counts";
  Utility::isHoldingUI = false;

  auto* camera = GameObject::Create("Main Camera");
  camera->tag = "MainCamera";
  auto* view = camera->AddComponent<Camera>();
  view->orthographicSize = 3;
  camera->transform()->SetPosition({10, 5, -10});
  // The orthographic size is half the visible height, so the top edge is at y = 5 + 3 = 8 and the
  // middle at x = 10. The result lies in the plane z = 0, not at the camera's -10.
  Input::InjectMouseMove({view->pixelWidth() / 2.0f, float(view->pixelHeight())});  // top middle
  engine.StepFrame();
  Vec3 world = Utility::mousePosition();
  EXPECT_NEAR(world.x, 10, 1e-4);
  EXPECT_NEAR(world.y, 8, 1e-4);
  EXPECT_EQ(world.z, 0);
  Input::Reset();
  ScreenInfo::ClearSizeOverride();
}
