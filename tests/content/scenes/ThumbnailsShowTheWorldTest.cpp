/*
 * Follows a thumbnail from the scene it is taken in to the menu that lists it, for an autosave and
 * for a custom map. Each test loads the scene, measures how much of the fresh thumbnail is lit,
 * saves, then loads the menu and measures the brightness of the picture drawn there. The save has
 * to come before the menu loads, since the list's first cell is what gets measured. The first
 * check catches a black capture, the second a picture lost on its way through storage or drawing.
 */
#include "content/catalogue/Catalogue.h"
#include "content/scenes/MapEditorScene.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SandboxScene.h"
#include "engine/io/Files.h"
#include "engine/object/Scene.h"
#include "engine/render/Texture2D.h"
#include "game/core/Utility.h"
#include "game/editors/CustomMapLoader.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapElementCell.h"
#include "game/scene/AutosaveManager.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
#include "game/shell/MenuManager.h"
#include "tests/content/scenes/HeadlessScreen.h"

namespace content {
namespace {

// Thumbnails of what the player made, taken on the headless renderer.
class ThumbnailsShowTheWorldTest : public testing::HeadlessScreen {
 protected:
  // The base set-up runs first, and the scenes must be registered before a test loads them by
  // name.
  void SetUp() override {
    HeadlessScreen::SetUp();
    RegisterMenuScene();
    RegisterSandboxScene();
    RegisterMapEditorScene();
  }
  // How many pixels are far from black, out of all.
  static double LitShare(const std::string& base64, const char* name) {
    auto picture = game::Utility::TextureFromBase64(base64);
    EXPECT_TRUE(picture) << name;
    if (!picture) return 0;
    if (auto png = (*picture)->EncodeToPNG()) engine::Files::WriteBytes(name, *png);  // to look at
    auto pixels = (*picture)->GetPixels32();
    size_t lit = 0;
    // The three channels are added up, so (20, 20, 20) gives 60 and counts as dark while (21, 20,
    // 20) is lit.
    for (const engine::Color32& p : pixels)
      if (p.r + p.g + p.b > 60) ++lit;
    return pixels.empty() ? 0 : static_cast<double>(lit) / pixels.size();
  }

  // The mean brightness (0..765) of the middle of the first cell's picture under `list`, as
  // the menu draws it.
  double DrawnBrightness(engine::Transform* list, const char* shot) {
    // EXPECT with an early return, because ASSERT can't be used in a function that returns a
    // value. A missing cell or screenshot gives 0, which also fails the caller's brightness check.
    EXPECT_GT(list->childCount(), 0) << shot;
    if (list->childCount() == 0) return 0;
    auto* cell = list->GetChild(0)->GetComponent<game::MapElementCell>();
    // Corners 0 and 2 are opposite, so their average is the picture's middle.
    auto c = cell->image->rectTransform()->GetWorldCorners();
    EXPECT_TRUE(engine::Graphics::Screenshot(shot).ok());
    auto bytes = engine::Files::ReadBytes(shot);
    auto screen = game::Utility::CreateTextureFromBytes(bytes ? *bytes : std::vector<uint8_t>{}, 0);
    if (!screen) return 0;
    int cx = static_cast<int>((c[0].x + c[2].x) / 2), cy = static_cast<int>((c[0].y + c[2].y) / 2);
    double sum = 0;
    int n = 0;
    // Averages a square of 20 x 20, 400 pixels, so one odd pixel hardly moves the result.
    for (int y = cy - 10; y < cy + 10; ++y)
      for (int x = cx - 10; x < cx + 10; ++x, ++n) {
        engine::Color32 p = (*screen)->GetPixels32({x, y, 1, 1})[0];
        sum += p.r + p.g + p.b;
      }
    return sum / n;
  }
};

TEST_F(ThumbnailsShowTheWorldTest, AnAutosaveThumbnailShowsTheSandboxInTheMenu) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
  engine.StepSeconds(1);
  game::AutosaveManager* autosave = game::AutosaveManager::Instance();
  ASSERT_NE(autosave, nullptr);
  EXPECT_GT(LitShare(autosave->MakeThubmnail(), "autosave_thumbnail.png"), 0.9) << "the sky is in it";
  ASSERT_TRUE(autosave->Save().ok());
  ASSERT_TRUE(engine::SceneManager::LoadScene(kMenuScene));
  engine.StepSeconds(1);
  EXPECT_GT(DrawnBrightness(game::MenuManager::Instance->autosavesContent.get(), "menu_autosave.png"), 250);
}

TEST_F(ThumbnailsShowTheWorldTest, ACustomMapThumbnailShowsTheMapInTheMenu) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(game::MenuManager::kMapEditorScene));
  engine.StepFrames(3);
  // Something has to stand on the map. The bound below is just 0.05, against 0.9 for the sandbox,
  // whose sky fills the picture.
  game::MapEditor::Instance->SpawnMapElement(0);
  engine.StepFrame();
  EXPECT_GT(LitShare(game::CustomMapLoader::GenerateMapThumbnail(), "map_thumbnail.png"), 0.05);
  game::MapEditor::Instance->SaveMap();
  engine.StepFrame();
  ASSERT_TRUE(engine::SceneManager::LoadScene(kMenuScene));
  engine.StepSeconds(1);
  EXPECT_GT(DrawnBrightness(game::MenuManager::Instance->customMapContent.get(), "menu_custom_map.png"), 150);
}

}  // namespace
}  // namespace content
