/*
 * Builds a firearm mod in the editor, with a moved muzzle, a moved sight point, a picked sound and
 * a polygon collider, then spawns it in the sandbox and checks each change by its effect there.
 * The saved record carries the mod from one scene to the other, and positions are kept relative to
 * the item so that they still hold wherever the rifle lies. The sandbox steps depend on their
 * order: the rifle comes to rest, a scope is dropped on it, and only then is a shot fired at a
 * crate. The sound file is generated on the spot.
 */
#include <cstring>

#include "content/catalogue/Attachments.h"
#include "content/catalogue/Catalogue.h"
#include "engine/io/Record.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Settings.h"
#include "game/scene/ItemCatalogue.h"
#include "engine/physics/PolygonCollider2D.h"
#include "game/core/ModFolder.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/editors/EditorPointer.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/MoveToolManager.h"
#include "game/items/weapons/WeaponAttachmentBehaviour.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/scene/SpawnManager.h"
#include "tests/content/scenes/ItemEditorPlay.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec3;

// A short 16-bit mono sound file of `frames` frames at 8000 Hz.
std::vector<uint8_t> Wav(uint32_t frames) {
  // Writes the low byte first, as the RIFF format asks, whatever the byte order of the machine.
  auto u32 = [](std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [](std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  std::vector<uint8_t> out;
  // Copies exactly four characters and leaves out the string's terminating zero.
  auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
  tag("RIFF");
  // The size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the
  // data chunk's header, and 2 for each frame. For 1600 frames that is 3236.
  u32(out, 36 + frames * 2);
  tag("WAVE");
  tag("fmt ");
  u32(out, 16);
  u16(out, 1);
  u16(out, 1);
  u32(out, 8000);
  // Bytes per second have to agree with the fields around them: 8000 frames of one 2-byte sample
  // make 16000.
  u32(out, 16000);
  u16(out, 2);
  u16(out, 16);
  tag("data");
  u32(out, frames * 2);
  // A square wave with 20 frames high and 20 low, which is 200 Hz at this rate. The cast turns
  // -8000 into 57536, the same 16 bits as the signed sample.
  for (uint32_t i = 0; i < frames; ++i) u16(out, static_cast<uint16_t>((i % 40) < 20 ? 8000 : -8000));
  return out;
}

class ItemEditorFirearmModTest : public testing::ItemEditorPlay {};

TEST_F(ItemEditorFirearmModTest, AFirearmModFiresInTheSandboxFromItsMovedMuzzleWithItsSound) {
  ASSERT_FALSE(editor->weaponTemplates.empty());
  game::ItemData::Ptr gun = editor->weaponTemplates.front();
  ChooseTemplate(gun);
  LoadPicture(64, {0.3f, 0.3f, 0.35f, 1});
  Type(editor->nameField.get(), "Scene rifle");
  game::EditableTarget* part = editor->currentTarget.get();
  Vec3 item = part->transform()->position();

  // The muzzle mark takes the gizmo, whose middle handle moves it.
  engine::Transform* muzzle = editor->weaponEditor->barrelPoint.get();
  ASSERT_TRUE(muzzle->gameObject()->activeInHierarchy());
  Vec3 mark = muzzle->position();
  // Kept from before the drag, for the last check that the bullet does not start at the template's
  // muzzle.
  Vec3 templateBarrel = mark - item;
  PressAt(ToScreen(mark));
  Release();
  // The first press only selects the mark. Until the gizmo has it as its target, the drag below
  // would not be moving the muzzle.
  ASSERT_EQ(editor->moveToolManager->target.get(), muzzle);
  engine.StepFrame();
  DragWorld(mark, mark + Vec3{0.4f, 0.2f, 0});
  // Read back after the drag instead of computed, so the saved file and the spawned rifle can be
  // held to 0.001 although the drag itself is only good to 0.05.
  Vec2 barrel{muzzle->position().x - item.x, muzzle->position().y - item.y};
  EXPECT_NEAR(barrel.x, mark.x - item.x + 0.4f, 0.05f);
  EXPECT_NEAR(barrel.y, mark.y - item.y + 0.2f, 0.05f);

  // An attachment handle, shown from the firearm panel and placed the same way.
  Click("Attachments");
  engine::Transform* slot = editor->weaponEditor->attachmentPoints.front().get();
  ASSERT_TRUE(slot->gameObject()->activeInHierarchy());
  Vec3 slotAt = slot->position();
  PressAt(ToScreen(slotAt));
  Release();
  engine.StepFrame();
  DragWorld(slotAt, slotAt + Vec3{-0.3f, 0, 0});

  // A picked shot sound, previewed.
  std::string sound = engine::Paths::temporaryCachePath() + "/scene-rifle-shot.wav";
  // 1600 frames at 8000 Hz last 0.2 seconds, the length by which the sound is recognised on the
  // spawned rifle.
  ASSERT_TRUE(engine::Files::WriteBytes(sound, Wav(1600)));
  Click("Shot sound");
  files->Answer({sound});
  engine.StepFrames(3);
  ASSERT_TRUE(editor->weaponEditor->isCustomShotAudioLoaded);
  Click("Play");
  EXPECT_TRUE(editor->weaponEditor->stopAudioButton->activeSelf());

  Click("Colliders");
  Click("+ Polygon");
  ASSERT_EQ(part->polygonColliders.size(), 1u);
  engine::Graphics::Screenshot("item_editor_weapon_handles.png");
  Click("Save");
  Answer("Ok");

  auto saved = engine::Records::FromJson<game::ModItemData>(
      *engine::Files::ReadText(game::ItemSaving::path() + "Scene rifle.bmod"));
  ASSERT_TRUE(saved);
  EXPECT_NEAR(saved->weaponData.barrelPoint.x, barrel.x, 1e-3);
  ASSERT_FALSE(saved->weaponData.attachmentPoints.empty());
  // Compared with the spot the drag aimed for, so it needs the wider tolerance.
  EXPECT_NEAR(saved->weaponData.attachmentPoints[0].x, slotAt.x - item.x - 0.3f, 0.05f);
  EXPECT_FALSE(saved->weaponData.shootAudio.empty());

  // In the sandbox, as the inventory spawns a mod.
  ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
  engine.StepFrames(3);
  game::SpawnManager* spawner = game::SpawnManager::Instance;
  ASSERT_NE(spawner, nullptr);
  // Things spawn at the pointer, so it is moved and a frame is run before each spawn.
  engine::Input::InjectMouseMove(ToScreen({0, 3, 0}));
  engine.StepFrame();
  spawner->SelectMod(*saved, nullptr, "Scene rifle");
  spawner->Spawn();
  engine.StepFrames(2);
  game::WeaponBehaviour* rifle = nullptr;
  // The isMod flag tells the spawned rifle from any other weapon in the scene.
  for (auto* weapon : engine::FindObjectsOfType<game::WeaponBehaviour>())
    if (auto* body = weapon->GetComponent<game::PhysicalBehaviour>(); body && body->isMod) rifle = weapon;
  ASSERT_NE(rifle, nullptr);
  EXPECT_NEAR(rifle->barrel->localPosition().x, barrel.x, 1e-3);
  EXPECT_NEAR(rifle->barrel->localPosition().y, barrel.y, 1e-3);
  ASSERT_EQ(rifle->audioClips.size(), 1u);
  EXPECT_NEAR(rifle->audioClips[0]->length(), 0.2f, 0.01f) << "the picked sound";
  EXPECT_EQ(rifle->GetComponents<engine::PolygonCollider2D>().size(), 1u);
  // A scope dropped onto the lying mod snaps on at the sight point the mod moved.
  engine.StepSeconds(1.5);
  // The rifle has fallen since it was spawned, so the scope is aimed from where it lies now.
  Vec3 lying = rifle->transform()->position();
  engine::Input::InjectMouseMove(ToScreen(lying + Vec3{0, 0.8f, 0}));
  engine.StepFrame();
  spawner->Select(game::ItemCatalogue::Find(kScopeId));
  spawner->Spawn();
  engine.StepSeconds(1.5);
  game::WeaponAttachmentBehaviour* scope = nullptr;
  for (auto* part : engine::FindObjectsOfType<game::WeaponAttachmentBehaviour>()) scope = part;
  ASSERT_NE(scope, nullptr);
  ASSERT_TRUE(scope->isAttached) << "the scope snapped onto the mod";
  Vec2 moved = saved->weaponData.attachmentPoints[0];
  // Going through the rifle's transform accounts for the way it came to lie.
  Vec3 sight = rifle->transform()->TransformPoint({moved.x, moved.y, 0});
  EXPECT_NEAR(scope->transform()->position().x, sight.x, 0.02f) << "it sits where the mod moved the sight point";
  EXPECT_NEAR(scope->transform()->position().y, sight.y, 0.02f);
  // The shot is drawn as a tracer from where the bullet starts, with a crate to stop it.
  Vec2 gravity = engine::Physics2D::gravity;
  // Without gravity the crate stays level with the gun, in the line of fire. Gravity and the
  // tracer setting are global and are put back right after the shot. An ASSERT placed in between
  // could leave the test early and carry both over into later tests.
  engine::Physics2D::gravity = {0, 0};
  rifle->rb->SetVelocity({0, 0});
  Vec3 gunAt = rifle->transform()->position();
  spawner->Select(game::ItemCatalogue::Find(kWoodenCrateId));
  engine::Input::InjectMouseMove(ToScreen(gunAt + Vec3{4, 0, 0}));
  engine.StepFrame();
  spawner->Spawn();
  engine.StepFrame();
  game::Settings::isTracerAmmoByDefault = true;
  // Taken just before the shot, since firing may push the rifle.
  Vec3 muzzleNow = rifle->barrel->position();
  rifle->Shoot();
  game::Settings::isTracerAmmoByDefault = false;
  engine::Physics2D::gravity = gravity;
  engine::GameObject* tracer = nullptr;
  for (auto* look : engine::FindObjectsOfType<engine::SpriteRenderer>())
    if (look->gameObject()->name == "Tracer(Clone)") tracer = look->gameObject();
  ASSERT_NE(tracer, nullptr) << "the shot hit the crate";
  Vec3 start = tracer->transform()->position();
  EXPECT_NEAR(start.x, muzzleNow.x, 0.02f) << "the bullet starts at the muzzle where the mod put it";
  EXPECT_NEAR(start.y, muzzleNow.y, 0.02f);
  Vec3 templateMuzzle = rifle->transform()->TransformPoint(templateBarrel);
  // The muzzle was dragged by (0.4, 0.2), about 0.45 away, so 0.15 clearly separates the two
  // places.
  EXPECT_GT((Vec2(start) - Vec2(templateMuzzle)).magnitude(), 0.15f) << "not at the template's muzzle";
}

}  // namespace
}  // namespace content
