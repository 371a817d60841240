/*
 * Checks that code which edits sprite pixels copes with a texture whose pixels can no longer be
 * read. The fixture seals an 8 by 8 texture on a headless device and hands it to each editor
 * through one SpriteRenderer. Editors must log the problem and leave the sprite alone, and a
 * larger operation, such as breaking an object, must still finish without the pixel step.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/AffectedTexture.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/Settings.h"
#include "game/core/ItemAPI.h"
#include "game/core/TextureMaskOps.h"
#include "game/core/Utility.h"

using namespace engine;

namespace {

// Textures stop being readable only once their pixels went to a GL device, so these
// tests need one (headless) and skip without it.
class UnreadableTexture : public ::testing::Test {
 protected:
  // The device is created once for the suite and an existing one is reused. A failure is not
  // reported here but kept in reason(), so that each test can skip itself with the cause.
  static void SetUpTestSuite() {
    if (GraphicsDevice::Get()) return;
    WindowOptions o;
    o.width = o.height = 32;
    o.headless = true;
    o.vsync = false;
    if (Status s = GraphicsDevice::Create(o); !s) reason() = s.error();
  }
  void SetUp() override {
    if (!GraphicsDevice::Get()) GTEST_SKIP() << "no GL ES context: " << reason();
    auto t = *Texture2D::Create(8, 8);
    t->name = "sealed";
    // The second argument releases the readable copy after the upload. The check that follows
    // guards the premise: with a readable texture the tests would prove nothing.
    ASSERT_TRUE(t->Apply(false, true).ok());
    ASSERT_FALSE(t->isReadable());
    renderer = GameObject::Create("item")->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Create(t, {0, 0, 8, 8});
  }
  static std::string& reason() {
    static std::string r;
    return r;
  }
  TestEngine engine;
  SpriteRenderer* renderer = nullptr;
};

}  // namespace

TEST_F(UnreadableTexture, EveryEditorSaysSoAndChangesNothing) {
  LogCapture log;
  auto original = renderer->sprite;
  EXPECT_EQ(game::Utility::CopyTextureWithSprite(renderer), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture sealed is not readable"));
  EXPECT_EQ(renderer->sprite, original);

  std::vector<game::TextureMaskOps::PixelData> removed;
  // The mask itself is readable, so the refusal can come only from the sealed target.
  auto mask = Sprite::Create(*Texture2D::Create(2, 2), {0, 0, 2, 2});
  game::TextureMaskOps::RemoveByMask(renderer, mask.get(), removed);
  EXPECT_TRUE(removed.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Read/Write"));

  auto* affected = renderer->gameObject()->AddComponent<game::AffectedTexture>();
  affected->Initialize(nullptr, {{1, 1}, {2, 2}});
  EXPECT_FALSE(affected->isTextureCopied);
  // The pixel positions cannot be applied, but they must stay in the component so that saving
  // again does not lose them.
  EXPECT_EQ(affected->pixels.size(), 2u) << "kept for the next save";

  // The same message was already logged by the first call, so without clearing the log the last
  // check would pass on the old entry.
  log.Clear();
  auto* collider = game::ItemAPI::GenerateCollision(renderer->gameObject(), true);
  ASSERT_NE(collider, nullptr);
  // The collider is still created and returned, but has no outline because there were no pixels to
  // trace.
  EXPECT_EQ(collider->pathCount(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Texture sealed is not readable"));
}

TEST_F(UnreadableTexture, FractureIsSkippedAndTheBreakGoesOn) {
  game::Settings::isGoreEnabled = true;
  game::Settings::isExperimentalGore = true;
  GameObject* go = renderer->gameObject();
  go->AddComponent<Rigidbody2D>();
  auto* breaking = go->AddComponent<game::DestructionBehaviour>();
  breaking->fractureOnDestruct = true;
  // A minimum of one pixel, with both gore options on, leaves the unreadable texture as the reason
  // for skipping the fracture.
  breaking->fractureMinPixels = 1;
  GameObject* debris = Templates::CreateRoot("Sealed Debris");
  breaking->debrisPrefab = debris;
  LogCapture log;
  breaking->Destruct();
  // The options are static, so they are switched off before the checks and do not carry over into
  // other tests.
  game::Settings::isGoreEnabled = false;
  game::Settings::isExperimentalGore = false;
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "[Fracture] Texture is not Read/Write. Enable it in Import Settings: item"));
  // Copies carry "(Clone)" in their name. Finding the debris copy proves that the break ran past
  // the skipped fracture, and the absence of an item copy proves that no pieces were cut.
  EXPECT_NE(GameObject::Find("Sealed Debris(Clone)"), nullptr);
  EXPECT_EQ(GameObject::Find("item(Clone)"), nullptr) << "no pieces";
}
