/*
 * Plays the fireproof suit, a template of three cloth pieces, through the item editor and then the
 * sandbox. The fixture chooses the template, and its helpers select a piece by mouse and give it a
 * plain coloured picture. One test checks where the pieces hang and that saving is refused until
 * each has its own picture. The other moves the hood, saves, spawns the mod beside a human and
 * checks that the worn pieces keep their colours and the hood its new place.
 */
#include <algorithm>
#include <cmath>

#include "content/catalogue/Clothes.h"
#include "content/catalogue/Humans.h"
#include "engine/io/Record.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/DialogueManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/editors/HumanoidPreviewBuilder.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/MoveToolManager.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "tests/content/scenes/ItemEditorPlay.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec3;

// One thirty-second of a world unit, 0.03125, used to write the jacket's offset in pixels.
constexpr float kPx = 1.0f / 32.0f;
// The three colours are far enough apart that a picture landing on the wrong piece fails the
// comparison.
const engine::Color kJacket{0.1f, 0.3f, 0.8f, 1};
const engine::Color kHood{0.9f, 0.8f, 0.1f, 1};
const engine::Color kTrousers{0.2f, 0.7f, 0.3f, 1};

// The fireproof suit chosen in the real item editor: a cloth of three pieces, each hung on
// the limb of the flat human that wears it.
class ItemEditorSuitTemplateTest : public testing::ItemEditorPlay {
 protected:
  // The base SetUp may stop at a failed ASSERT and still return here, with `editor` unset; the
  // check keeps ChooseTemplate() from using it. The count of three asserted at the end is what
  // makes Piece(0) to Piece(2) valid.
  void SetUp() override {
    ItemEditorPlay::SetUp();
    if (HasFatalFailure()) return;
    ChooseTemplate(game::ItemCatalogue::Find(kFireSuitId));
    engine.StepFrame();
    ASSERT_EQ(editor->currentModularTargets.size(), 3u) << "jacket, hood and trousers";
  }
  // Index 0 is the jacket, 1 the hood and 2 the trousers. The index is not checked here.
  game::EditableTarget* Piece(size_t i) { return editor->currentModularTargets[i].get(); }
  // Presses a piece where it is drawn, as the player selects it.
  void PressPiece(size_t i) {
    // The position is asked for at the moment of the press, so this also works after a piece has
    // been dragged.
    PressAt(ToScreen(Piece(i)->transform()->position()));
    Release();
    engine.StepFrame();
    ASSERT_TRUE(Piece(i)->isSelected) << "piece " << i;
  }
  // A piece that shows the template's picture takes a new one through the settings'
  // "Picture" button and the file picker.
  void PicturePiece(size_t i, int side, engine::Color color) {
    // The picture goes to the selected piece, so selecting comes first. As a side effect the piece
    // stays selected afterwards, which the dragging test relies on.
    PressPiece(i);
    // Each call overwrites the same file, so a piece must have taken its picture before the next
    // call.
    std::string path = engine::Paths::temporaryCachePath() + "/suit-piece.png";
    auto texture = *engine::Texture2D::Create(side, side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) texture->SetPixel(x, y, color);
    ASSERT_TRUE(engine::Files::WriteBytes(path, *texture->EncodeToPNG()));
    // The search is limited to the settings screen, so that a control of the same name elsewhere
    // is not pressed.
    Click("Picture", editor->settingsScreen.get());
    files->Answer({path});
    engine.StepFrames(2);
    ASSERT_TRUE(Piece(i)->isTextureLoaded) << "piece " << i;
  }
  static std::string Shown() { return game::DialogueManager::Instance->informationText->text; }
  static std::string ModPath(const std::string& name) { return game::ItemSaving::path() + name + ".bmod"; }
  // The pictures are one plain colour, so the middle pixel speaks for the whole texture.
  static engine::Color Middle(const game::PhysicalBehaviour* piece) {
    auto* renderer = piece->GetComponent<engine::SpriteRenderer>();
    const auto& texture = renderer->sprite->texture();
    return texture->GetPixel(texture->width() / 2, texture->height() / 2);
  }
  // The margin of 0.02 covers the rounding to 8 bits a channel in the PNG: 0.3 becomes 76/255 or
  // 77/255, about 0.298 or 0.302. Alpha is not compared.
  static void ExpectColor(engine::Color seen, engine::Color meant, const char* what) {
    EXPECT_NEAR(seen.r, meant.r, 0.02f) << what;
    EXPECT_NEAR(seen.g, meant.g, 0.02f) << what;
    EXPECT_NEAR(seen.b, meant.b, 0.02f) << what;
  }
};

TEST_F(ItemEditorSuitTemplateTest, EachPieceHangsOnItsOwnLimbAndTheSuitSavesOnlyWithEveryPiecePictured) {
  game::HumanoidPreviewBuilder& preview = *editor->humanoidPreviewBuilder;
  // Listed in the order of the pieces, so limbs[i] is the limb that Piece(i) must hang on.
  const int32_t limbs[] = {kWearTorso, kWearHead, kWearUpperLeg};
  for (size_t i = 0; i < 3; ++i) {
    game::HumanoidPreviewPart* limb = preview.GetPreviewByCloth(limbs[i]);
    ASSERT_NE(limb, nullptr);
    EXPECT_EQ(Piece(i)->transform()->parent(), limb->transform()) << "piece " << i;
    EXPECT_TRUE(Piece(i)->isCloth);
  }
  // Being parented to the right limb is not enough; the heights show that the pieces are also
  // placed apart on the body.
  EXPECT_GT(Piece(1)->transform()->position().y, Piece(0)->transform()->position().y + 0.3f) << "the hood on the head";
  EXPECT_LT(Piece(2)->transform()->position().y, Piece(0)->transform()->position().y - 0.3f) << "trousers on a thigh";

  // A new jacket alone: the hood and trousers still show the template's silver.
  PicturePiece(0, 42, kJacket);
  Type(editor->nameField.get(), "Blue suit");
  Click("Save");
  // The dialogue needs time to open before its text and buttons are looked at.
  engine.StepSeconds(1.5);
  EXPECT_EQ(Shown(), "Error: Not all textures have loaded");
  // Control() finds active objects only, so null means that no second button is shown.
  EXPECT_EQ(Control("Negative"), nullptr) << "only Ok";
  Answer("Ok");
  EXPECT_FALSE(engine::Files::Exists(ModPath("Blue suit"))) << "nothing written";
  EXPECT_TRUE(editor->spawnedModListCells.empty());

  // Two of three pictures is the closest case that must still be refused.
  PicturePiece(1, 40, kHood);
  Click("Save");
  engine.StepSeconds(1.5);
  EXPECT_EQ(Shown(), "Error: Not all textures have loaded") << "the trousers still lack theirs";
  Answer("Ok");
  EXPECT_FALSE(engine::Files::Exists(ModPath("Blue suit")));

  PicturePiece(2, 40, kTrousers);
  Click("Save");
  engine.StepSeconds(1.5);
  EXPECT_EQ(Shown(), "Blue suit successfully saved");
  Answer("Ok");
  // The file is parsed only after the success message, since ReadText() is dereferenced without a
  // check.
  auto saved = engine::Records::FromJson<game::ModItemData>(*engine::Files::ReadText(ModPath("Blue suit")));
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->textures.size(), 3u);
  for (const auto& texture : saved->textures) EXPECT_FALSE(texture.bytes.empty());
  EXPECT_EQ(saved->modClothData.size(), 3u) << "a wear offset for every piece";
}

TEST_F(ItemEditorSuitTemplateTest, TheSavedSuitDressesAHumanInItsNewPiecesWhereThePlayerHungThem) {
  // The hood is pictured last on purpose: PicturePiece() leaves its piece selected, so the move
  // tool now holds the hood.
  PicturePiece(0, 42, kJacket);
  PicturePiece(2, 40, kTrousers);
  PicturePiece(1, 40, kHood);
  // The hood goes higher up the head.
  ASSERT_EQ(editor->moveToolManager->target.get(), Piece(1)->transform());
  // The local position, relative to the head, is what can be compared later with the hood on
  // another human; the world position serves to aim the mouse.
  Vec3 hung = Piece(1)->transform()->localPosition();
  Vec3 at = Piece(1)->transform()->position();
  DragWorld(at, at + Vec3{0, 0.1f, 0});
  Vec3 moved = Piece(1)->transform()->localPosition();
  // The drag goes through screen coordinates and several frames, so the distance is checked to
  // within 0.03.
  ASSERT_NEAR(moved.y - hung.y, 0.1f, 0.03f);
  Type(editor->nameField.get(), "Tall hood");
  Click("Save");
  Answer("Ok");
  auto saved = engine::Records::FromJson<game::ModItemData>(*engine::Files::ReadText(ModPath("Tall hood")));
  ASSERT_TRUE(saved);

  // `saved` and `moved` are held by value and so outlast the editor scene; Piece() must not be
  // used from here on.
  ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
  engine.StepSeconds(1);
  // Spawn() takes no position, so the pointer is moved to the place first and given a frame. The
  // selection is passed in as a function because a human and a mod are selected by different
  // calls.
  auto spawnAt = [&](Vec2 world, auto select) {
    engine::Input::InjectMouseMove(ToScreen({world.x, world.y, 0}));
    engine.StepFrame();
    select();
    game::SpawnManager::Instance->Spawn();
    engine.StepFrame();
  };
  spawnAt({6, 1.6f}, [] { game::SpawnManager::Instance->Select(game::ItemCatalogue::Find(kHumanId)); });
  game::HumanoidBehaviour* body = nullptr;
  for (auto* h : engine::FindObjectsOfType<game::HumanoidBehaviour>()) body = h;
  ASSERT_NE(body, nullptr);
  // The human gets a second to settle before the suit appears beside it.
  engine.StepSeconds(1);
  spawnAt({3, 1.5f}, [&] { game::SpawnManager::Instance->SelectMod(*saved, nullptr, saved->name); });
  engine.StepSeconds(0.5);
  game::PhysicalBehaviour* pieces[3] = {};
  for (auto* cloth : engine::FindObjectsOfType<game::ClothBehaviour>()) {
    auto* physical = cloth->GetComponent<game::PhysicalBehaviour>();
    // Leaves out clothes that do not come from the mod.
    if (!physical->isMod) continue;
    const std::string& name = cloth->gameObject()->name;
    // The spawned pieces are told apart by the template's object names; a name that is neither
    // hood nor trousers counts as the jacket.
    pieces[name == "Fire Hood" ? 1 : name == "Fire Trousers" ? 2 : 0] = physical;
  }
  ASSERT_TRUE(pieces[0] && pieces[1] && pieces[2]);
  ExpectColor(Middle(pieces[0]), kJacket, "the jacket");
  ExpectColor(Middle(pieces[1]), kHood, "the hood");
  ExpectColor(Middle(pieces[2]), kTrousers, "the trousers");

  // The jacket put on the torso from behind; its pieces follow on their joints.
  game::LivingPart* torso = body->bodyPartsBeh[0].get();
  Vec3 t = torso->transform()->position();
  // The jacket may be falling or swinging, and that speed would carry it away from the torso after
  // it is placed.
  pieces[0]->rb->SetVelocity({0, 0});
  // Offsets of 12 and 4 pixels are 0.375 to the side and 0.125 down from the torso's position.
  pieces[0]->transform()->SetPosition({t.x + 12 * kPx, t.y - 4 * kPx, 0});
  engine.StepSeconds(1);
  auto* jacket = pieces[0]->GetComponent<game::ClothBehaviour>();
  auto* hood = pieces[1]->GetComponent<game::ClothBehaviour>();
  auto* trousers = pieces[2]->GetComponent<game::ClothBehaviour>();
  ASSERT_TRUE(jacket->isWeared);
  ASSERT_TRUE(hood->isWeared) << "the hood went onto the head";
  EXPECT_TRUE(trousers->isWeared) << "the trousers onto the legs";
  EXPECT_EQ(hood->transform()->parent()->gameObject()->name, "Head");
  Vec3 onHead = hood->transform()->localPosition();
  // The tight tolerance tells the dragged place from the template's own, which lies about 0.1
  // lower.
  EXPECT_NEAR(onHead.x, moved.x, 1e-3);
  EXPECT_NEAR(onHead.y, moved.y, 1e-3) << "where the player hung it";
}

}  // namespace
}  // namespace content
