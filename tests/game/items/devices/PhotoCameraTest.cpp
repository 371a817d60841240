/*
 * Takes pictures with a camera item and follows each one from the framed texture to the printed
 * card, its slide out of the slot and its trip through a save; a last test covers the tripod's
 * colliders. Use starts a shot that runs over time, so the tests step seconds and look at the
 * flash, the busy flag and the cards found among the created objects. Cards are copies of a
 * template built in SetUp. Items are assembled while inactive, because they read their fields on
 * waking.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/ActionManager.h"
#include "game/core/ContraptionData.h"
#include "game/items/devices/PhotoBehaviour.h"
#include "game/items/devices/PhotoCamera.h"
#include "game/items/devices/TripodBehaviour.h"
#include "game/scene/SavedLinks.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;

class PhotoCameraTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    // The card template carries the renderer, body and collider that the printed photo later
    // exposes as its own and resizes or switches.
    photoPrefab = engine::Templates::CreateRoot("Photo card");
    photoPrefab->AddComponent<engine::SpriteRenderer>();
    photoPrefab->AddComponent<engine::Rigidbody2D>();
    photoPrefab->AddComponent<engine::BoxCollider2D>();
    photoPrefab->AddComponent<PhotoBehaviour>();
  }
  PhotoCamera* MakeCamera(engine::Vec3 at, engine::Vec3 scale = {1, 1, 1}) {
    GameObject* item = GameObject::Create("Photo camera");
    // Kept inactive until the lens, card template and flash are assigned; activating it at the end
    // wakes the camera with everything in place.
    item->SetActive(false);
    item->transform()->SetPosition(at);
    item->transform()->SetLocalScale(scale);
    auto* camera = item->AddComponent<PhotoCamera>();
    GameObject* lens = GameObject::Create("Capture camera");
    camera->captureCamera = lens->AddComponent<engine::Camera>();
    camera->photoPrefab = photoPrefab;
    camera->indicatorObject = GameObject::Create("Flash", item->transform());
    item->SetActive(true);
    return camera;
  }
  // Collects the cards in the order they were registered, so index 0 is the oldest print. Entries
  // whose object has been destroyed, and objects that are no photos, are skipped.
  std::vector<PhotoBehaviour*> Photos() const {
    std::vector<PhotoBehaviour*> out;
    for (const auto& ref : actionManager->createdObjects)
      if (GameObject* go = ref.get())
        if (auto* photo = go->GetComponent<PhotoBehaviour>()) out.push_back(photo);
    return out;
  }
  GameObject* photoPrefab = nullptr;
};

TEST_F(PhotoCameraTest, ThePictureIsFramedInWhiteAndBrightened) {
  PhotoCamera* camera = MakeCamera({0, 2, 0});
  EXPECT_FALSE(camera->captureCamera->enabled());
  EXPECT_FALSE(camera->indicatorObject->activeSelf());
  EXPECT_NEAR(camera->captureCamera->aspect(), 512.0f / 768.0f, 1e-6f);
  auto full = camera->BuildFinalTexture(*camera->readTex);
  ASSERT_TRUE(full);
  // The default frame adds 30 pixels on each side: 512 + 60 = 572 and 768 + 60 = 828.
  EXPECT_EQ(full->width(), 572);
  EXPECT_EQ(full->height(), 828);

  // A tiny picture makes single pixels checkable: 3 x 2 with a border of 1 gives 5 x 4.
  camera->width = 3;
  camera->height = 2;
  camera->border = 1;
  camera->brightness = 1.5f;
  auto src = engine::Texture2D::Create(3, 2).value();
  src->SetPixels32(std::vector<engine::Color32>(6, engine::Color32{200, 100, 0, 77}));
  // One corner differs from the rest, so a picture that is shifted or flipped inside the frame
  // would be noticed.
  src->SetPixel(0, 0, engine::Color32{10, 20, 30, 255});
  auto framed = camera->BuildFinalTexture(*src);
  ASSERT_EQ(framed->width(), 5);
  ASSERT_EQ(framed->height(), 4);
  auto px = framed->GetPixels32();
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * 5 + x]; };
  // The four corners and one pixel in the middle of an edge must be opaque white, untouched by the
  // brightening and by the picture's alpha of 77.
  for (auto [x, y] : {std::pair{0, 0}, {4, 3}, {4, 0}, {0, 3}, {2, 3}}) {
    EXPECT_EQ(at(x, y).r, 255);
    EXPECT_EQ(at(x, y).a, 255);
  }
  // Source pixel (0, 0) lands at (1, 1) because of the border, and 10 and 30 times 1.5 give 15 and
  // 45.
  EXPECT_EQ(at(1, 1).r, 15);
  EXPECT_EQ(at(1, 1).b, 45);
  // This is source pixel (1, 1). Its red would reach 300 and must stop at 255 instead of wrapping
  // around, while green becomes 150.
  EXPECT_EQ(at(2, 2).r, 255) << "200 x 1.5 is capped";
  EXPECT_EQ(at(2, 2).g, 150);
  EXPECT_EQ(at(2, 2).a, 77) << "alpha stays";
}

TEST_F(PhotoCameraTest, AShotFlashesAndPrintsOnePhotoAndTheNextWaitsForThePrint) {
  PhotoCamera* camera = MakeCamera({0, 2, 0});
  StepFrames(1);
  camera->Use();
  EXPECT_TRUE(camera->busy);
  EXPECT_TRUE(camera->indicatorObject->activeSelf());
  StepSeconds(0.3);
  EXPECT_FALSE(camera->indicatorObject->activeSelf());
  ASSERT_EQ(Photos().size(), 1u);
  engine::Vec3 p = Photos()[0]->transform()->position();
  EXPECT_NEAR(p.x, -0.2f, 0.05f) << "no print slot: beside the lens";
  // The wide tolerance allows for the fall between the print and the end of the 0.3 seconds.
  EXPECT_NEAR(p.y, 2.15f, 0.1f) << "and falling since";
  StepSeconds(0.7);
  // Still within the first shot's wait, so this press is ignored. The press a second later is
  // accepted, which makes two photos out of three presses.
  camera->Use();  // 1 s after the first
  StepSeconds(1);
  camera->Use();  // 2 s after the first
  StepSeconds(0.3);
  std::vector<PhotoBehaviour*> photos = Photos();
  ASSERT_EQ(photos.size(), 2u);
  PhotoBehaviour* photo = photos[0];
  EXPECT_TRUE(photo->isSpriteChanged);
  EXPECT_EQ(photo->spriteRenderer->sprite->texture()->width(), 572);
  EXPECT_FLOAT_EQ(photo->spriteRenderer->sprite->pixelsPerUnit(), 100);
  // The collider follows the sprite's unscaled size, 572 pixels at 100 per unit = 5.72. The 0.4 is
  // applied by the transform alone.
  EXPECT_NEAR(photo->collider->size().x, 5.72f, 1e-4f);
  EXPECT_FLOAT_EQ(photo->transform()->localScale().x, 0.4f);
}

TEST_F(PhotoCameraTest, MirroredItLooksLeftAndScaledItZoomsAndPrintsLarger) {
  PhotoCamera* mirrored = MakeCamera({0, 2, 0}, {-1, 1, 1});
  StepFrames(1);
  mirrored->Use();
  StepSeconds(0.3);
  engine::Vec3 lens = mirrored->captureCamera->transform()->position();
  // The lens looks from a point 1.7 ahead of the item and 0.5 above it. The negative x scale turns
  // the 1.7 to the left, while the height 2 + 0.5 is unaffected.
  EXPECT_NEAR(lens.x, -1.7f, 1e-4f);
  EXPECT_NEAR(lens.y, 2.5f, 1e-4f);
  EXPECT_FLOAT_EQ(lens.z, -10);
  ASSERT_EQ(Photos().size(), 1u);
  // The print takes over the sign of the item's scale, so a mirrored camera gives a mirrored card.
  EXPECT_FLOAT_EQ(Photos()[0]->transform()->localScale().x, -0.4f);

  PhotoCamera* large = MakeCamera({5, 2, 0}, {3, 3, 1});
  StepFrames(1);
  large->Use();
  StepSeconds(0.3);
  EXPECT_FLOAT_EQ(large->captureCamera->orthographicSize, 6);
  ASSERT_EQ(Photos().size(), 2u);
  // The card's own 0.4 is multiplied by the item's scale of 3. The mirrored camera's photo is
  // still listed first, so this one is at index 1.
  EXPECT_NEAR(Photos()[1]->transform()->localScale().y, 1.2f, 1e-5f);
}

TEST_F(PhotoCameraTest, ThePhotoSlidesOutOfThePrintSlotThenFallsFree) {
  PhotoCamera* camera = MakeCamera({0, 2, 0});
  GameObject* slot = GameObject::Create("Print slot", camera->transform());
  slot->transform()->SetLocalPosition({0, 0.3f, 0});
  camera->printSlot = slot->transform();
  StepFrames(1);
  camera->Use();
  // Stops the clock in the middle of the slide. Until it ends the card hangs on the slot,
  // kinematic and without a collider, so it neither falls nor pushes against the camera.
  StepSeconds(0.7);
  ASSERT_EQ(Photos().size(), 1u);
  PhotoBehaviour* photo = Photos()[0];
  EXPECT_EQ(photo->transform()->parent(), slot->transform());
  EXPECT_TRUE(photo->rb->isKinematic());
  EXPECT_FALSE(photo->collider->enabled());
  // Half of the 0.4 slide is done, measured in the slot's own space; the tolerance covers the
  // frame step.
  EXPECT_NEAR(photo->transform()->localPosition().y, 0.4f * 0.5f, 0.03f);
  // At 1.3 seconds the slide is over. The card must be unparented as well as made dynamic, or it
  // would keep moving with the camera.
  StepSeconds(0.6);
  EXPECT_FALSE(camera->busy);
  EXPECT_EQ(photo->transform()->parent(), nullptr);
  EXPECT_FALSE(photo->rb->isKinematic());
  EXPECT_TRUE(photo->collider->enabled());
}

TEST_F(PhotoCameraTest, APhotoKeepsItsPictureThroughASaveAndAnUnchangedOneKeepsItsTemplate) {
  GameObject* card = engine::Instantiate(photoPrefab, {0, 1, 0}, engine::Quaternion::identity());
  card->AddComponent<PhysicalBehaviour>();
  auto* photo = card->GetComponent<PhotoBehaviour>();
  EXPECT_EQ(photo->GetImageBase64(), "");
  auto texture = engine::Texture2D::Create(8, 6).value();
  texture->SetPixels32(std::vector<engine::Color32>(48, engine::Color32{30, 60, 90, 255}));
  texture->Apply();
  photo->SetSprite(engine::Sprite::Create(texture, {0, 0, 8, 6}, {0.5f, 0.5f}, 100));
  std::string saved = photo->GetImageBase64();
  ASSERT_FALSE(saved.empty());

  // Built from the template and not from the first card, so the picture can come from nowhere but
  // the saved string.
  GameObject* rebuilt = engine::Instantiate(photoPrefab, {2, 1, 0}, engine::Quaternion::identity());
  auto* body = rebuilt->AddComponent<PhysicalBehaviour>();
  auto* copy = rebuilt->GetComponent<PhotoBehaviour>();
  ContraptionData data;
  // The 0 is the index into the spawned list below, which is how a saved picture finds its object.
  data.photos = {{0, saved}};
  std::vector<PhysicalBehaviour*> spawned{body};
  SavedLinks(data, spawned, nullptr).RestoreStates();
  ASSERT_TRUE(copy->isSpriteChanged);
  auto shown = copy->spriteRenderer->sprite->texture();
  EXPECT_EQ(shown->width(), 8);
  // The channel is compared as a fraction of 1, with a slack of about 7 steps out of 255.
  EXPECT_NEAR(shown->GetPixel(3, 3).b, 90 / 255.0f, 0.03f);
  // Restoring the picture also refits the collider: 8 pixels at 100 per unit are 0.08.
  EXPECT_NEAR(copy->collider->size().x, 0.08f, 1e-5f);

  GameObject* plain = engine::Instantiate(photoPrefab, {4, 1, 0}, engine::Quaternion::identity());
  auto* plainPhoto = plain->GetComponent<PhotoBehaviour>();
  // With no picture stored, the card is left as its template made it and is not marked as changed.
  plainPhoto->SetImageBase64("");
  EXPECT_FALSE(plainPhoto->isSpriteChanged);
}

TEST_F(PhotoCameraTest, TheTripodsPartsIgnoreEachOther) {
  GameObject* stand = GameObject::Create("Tripod");
  // The collisions are switched off when the tripod wakes, so its list of parts has to be filled
  // before that.
  stand->SetActive(false);
  auto* tripod = stand->AddComponent<TripodBehaviour>();
  std::vector<engine::Collider2D*> legs;
  for (int i = 0; i < 3; ++i) {
    GameObject* leg = GameObject::Create("Leg", stand->transform());
    legs.push_back(leg->AddComponent<engine::BoxCollider2D>());
    tripod->objectsToDisableCollision.push_back(legs.back());
  }
  stand->SetActive(true);
  // Three legs make three pairs, and each pair is checked, not just neighbours in the list.
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(legs[0], legs[1]));
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(legs[0], legs[2]));
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(legs[1], legs[2]));

  // The capture has to start first: this object is active, so adding the component wakes it at
  // once with an empty list.
  engine::LogCapture log;
  GameObject* bare = GameObject::Create("Bare tripod");
  bare->AddComponent<TripodBehaviour>();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No objects provided to disable collisions."));
}

}  // namespace
}  // namespace game
