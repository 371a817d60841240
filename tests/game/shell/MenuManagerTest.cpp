/*
 * Builds a menu with bare UI objects and checks how MenuManager lists maps and autosaves, opens
 * them and imports new map files. Opening leaves the data in the static fields of CustomMapLoader
 * or AutosaveLoader and gives the TransitionLoader a scene name, so the tests read those instead
 * of changing scenes. Files have to be written before StartMenu, because the menu reads its
 * folders on starting. Imports go through a fake picker that the test answers by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "engine/object/GameObject.h"
#include "engine/platform/FakeFilePicker.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/editors/CustomMapLoader.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/MapSaving.h"
#include "game/scene/AutosaveLoader.h"
#include "game/scene/ContraptionSaving.h"
#include "game/shell/MenuManager.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

// Makes the cell that the menu copies for its lists, with the parts a MapElementCell refers to.
GameObject* CellTemplate(Transform* parent) {
  GameObject* root = GameObject::Create("Cell", parent);
  root->AddComponent<RectTransform>();
  auto* cell = root->AddComponent<MapElementCell>();
  cell->button = root->AddComponent<Button>();
  GameObject* name = GameObject::Create("Name", root->transform());
  name->AddComponent<RectTransform>();
  cell->nameText = name->AddComponent<Text>();
  GameObject* picture = GameObject::Create("Picture", root->transform());
  picture->AddComponent<RectTransform>();
  cell->image = picture->AddComponent<Image>();
  // The template itself stays hidden.
  root->SetActive(false);
  return root;
}

Transform* Panel(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  go->AddComponent<RectTransform>();
  return go->transform();
}

// The zoom serves as a marker that tells two maps of the same name apart.
std::string MapText(const std::string& name, float zoom = 5) {
  MapData map;
  map.name = name;
  map.startZoom = zoom;
  return Records::ToJson(map);
}

class MenuManagerTest : public testing::SandboxFixture {
 protected:
  // Removes the picker a test may have installed.
  void TearDown() override { Platform::Reset(); }

  void WriteMap(const std::string& file, const std::string& text) {
    Files::CreateDirectory(MapSaving::path());
    ASSERT_TRUE(Files::WriteText(MapSaving::path() + file, text));
  }
  void WriteAutosave(const std::string& file, const std::string& mapName) {
    AutoSaveData save;
    save.mapName = mapName;
    Files::CreateDirectory(MenuManager::AutosavesPath());
    ASSERT_TRUE(Files::WriteText(MenuManager::AutosavesPath() + file, Records::ToJson(save)));
  }
  // Returns a started menu whose lists are already filled, so cells can be read without stepping a
  // frame.
  MenuManager* StartMenu() {
    GameObject* ui = GameObject::Create("Interface");
    ui->AddComponent<RectTransform>();
    GameObject* go = GameObject::Create("Menu");
    // Inactive while its fields are set, so that the menu's startup runs at SetActive(true) below
    // with everything wired.
    go->SetActive(false);
    menu = go->AddComponent<MenuManager>();
    menu->customMapTemplate = CellTemplate(ui->transform());
    menu->mapTemplate = CellTemplate(ui->transform());
    menu->customMapContent = Panel("Maps", ui->transform());
    menu->autosavesContent = Panel("Autosaves", ui->transform());
    Transform* builtIn = Panel("Built-in", ui->transform());
    // The names of these children become the menu's list of built-in maps, which decides later
    // whether an autosave belongs to a built-in scene.
    for (const char* scene : {"Sandbox", "Moon"}) GameObject::Create(scene, builtIn);
    menu->defaultMapContent = builtIn;
    menu->transitionLoader = GameObject::Create("Fade")->AddComponent<TransitionLoader>();
    go->SetActive(true);
    return menu;
  }
  // Reads the names in child order, which is the order on screen. Cells already marked for
  // destruction are skipped, as they remain children until the frame ends.
  std::vector<std::string> CellNames(Transform* content) {
    std::vector<std::string> names;
    for (int i = 0; i < content->childCount(); ++i)
      if (auto* cell = content->GetChild(i)->gameObject()->GetComponent<MapElementCell>())
        if (!cell->gameObject()->IsDestroyRequested()) names.push_back(cell->nameText->text);
    return names;
  }
  // Platform owns the picker; the pointer returned is for reading requests and giving answers.
  FakeFilePicker* UsePicker() {
    auto* picker = new FakeFilePicker();
    Platform::SetFilePicker(std::unique_ptr<IFilePicker>(picker));
    return picker;
  }
  // Puts the file in the data folder rather than the maps folder, as a player's own file would be.
  std::string Picked(const std::string& name, const std::string& text) {
    std::string file = (engine.dataFolder() / name).string();
    EXPECT_TRUE(Files::WriteText(file, text));
    return file;
  }

  MenuManager* menu = nullptr;
};

TEST_F(MenuManagerTest, StartPreparesFoldersAndListsMapsAndAutosaves) {
  WriteMap("a.bmap", MapText("Hill", 3));
  // The empty file and the cut-off one get no cell, and neither stops the files after them from
  // being listed.
  WriteMap("b.bmap", "");
  WriteMap("c.bmap", "{\"name\":");
  WriteMap("d.bmap", MapText("Hill", 8));
  WriteMap("e.bmap", MapText("Lake"));
  WriteAutosave("autosave_2026-01-02_10-00-00.bautosave", "Sandbox");
  WriteAutosave("autosave_2026-01-03_11-30-00.bautosave", "Sandbox");
  StartMenu();

  for (const std::string& folder : {ContraptionSaving::path(), ItemSaving::path(), MapSaving::path()})
    EXPECT_TRUE(Files::IsDirectory(folder)) << folder;
  EXPECT_EQ(CellNames(menu->customMapContent.get()), (std::vector<std::string>{"Hill", "Hill", "Lake"}));
  // Two files may hold the same map name: both get a cell, but the lookup by name keeps the one
  // from d.bmap.
  EXPECT_EQ(menu->customMaps.at("Hill").startZoom, 8) << "the map listed later wins";
  EXPECT_EQ(CellNames(menu->autosavesContent.get()),
            (std::vector<std::string>{"2026-01-03_11-30-00", "2026-01-02_10-00-00"}))
      << "the autosave listed last is the top cell";
  EXPECT_EQ(menu->defaultMaps, (std::vector<std::string>{"Sandbox", "Moon"}));
}

TEST_F(MenuManagerTest, AnAutosaveOpensTheSceneItWasMadeIn) {
  WriteMap("lake.bmap", MapText("Lake", 4));
  StartMenu();
  // The three cases are a built-in scene, a custom map found by name, and a map that no longer
  // exists.
  struct Case {
    std::string mapName;
    std::string scene;
    bool mapStashed;
  } cases[] = {{"Moon", "Moon", false}, {"Lake", "Custom Map", true}, {"Gone", "", false}};
  for (const Case& c : cases) {
    LogCapture log;
    // These are static and the menu is reused, so traces of the case before are cleared first.
    CustomMapLoader::isCurrentlyLoading = false;
    AutosaveLoader::isLoading = false;
    menu->transitionLoader->loadSceneName.clear();
    AutoSaveData save;
    save.mapName = c.mapName;
    menu->LoadAutoSave(save);
    // An autosave whose map is gone is not left waiting for the next map the player opens.
    EXPECT_EQ(AutosaveLoader::isLoading, !c.scene.empty()) << c.mapName;
    if (!c.scene.empty()) EXPECT_EQ(AutosaveLoader::dataLoad.mapName, c.mapName);
    EXPECT_EQ(menu->transitionLoader->loadSceneName, c.scene) << c.mapName;
    EXPECT_EQ(CustomMapLoader::isCurrentlyLoading, c.mapStashed) << c.mapName;
    // The zoom of 4 shows that the map's own data was stashed, not a default MapData.
    if (c.mapStashed) EXPECT_EQ(CustomMapLoader::dataToLoad.startZoom, 4);
    EXPECT_EQ(log.Contains("Custom Map Not Found"), c.scene.empty()) << c.mapName;
  }
}

TEST_F(MenuManagerTest, AMapCellStashesItsMapForPlaying) {
  WriteMap("lake.bmap", MapText("Lake", 4));
  StartMenu();
  ASSERT_EQ(menu->spawnedMapCells.size(), 1u);
  menu->spawnedMapCells[0]->button->onClick.Invoke();
  EXPECT_TRUE(CustomMapLoader::isCurrentlyLoading);
  EXPECT_EQ(CustomMapLoader::dataToLoad.name, "Lake");
  EXPECT_EQ(menu->transitionLoader->loadSceneName, "Custom Map");
}

TEST_F(MenuManagerTest, ImportingAMapOfAKnownNameReplacesItInPlace) {
  WriteMap("A.bmap", MapText("First"));
  WriteMap("B.bmap", MapText("Second"));
  WriteMap("Hill.bmap", MapText("Hill", 3));
  WriteMap("L.bmap", MapText("Lake"));
  StartMenu();
  FakeFilePicker* picker = UsePicker();
  // A cell before it went earlier in this visit.
  menu->spawnedMapCells[0]->DeleteMap();
  StepFrames(1);

  // The file is called "new hill.bmap" but its record says "Hill". The record's name decides which
  // map is replaced and what the installed file is called.
  std::string picked = Picked("new hill.bmap", MapText("Hill", 9));
  menu->LoadMapFiles();
  ASSERT_EQ(picker->requests.size(), 1u);
  EXPECT_TRUE(picker->requests[0].multiple);
  picker->Answer({picked});
  StepFrames(1);

  // The new cell takes the place of the old one between its neighbours instead of going to the
  // end.
  EXPECT_EQ(CellNames(menu->customMapContent.get()), (std::vector<std::string>{"Second", "Hill", "Lake"}));
  auto installed = MapSaving::ReadMap(*Files::ReadText(MapSaving::path() + "Hill.bmap"));
  EXPECT_EQ(installed->startZoom, 9);
  EXPECT_TRUE(Files::Exists(picked)) << "the player's own file stays where it was";
  EXPECT_EQ(dialogueManager->informationText->text, "Hill successfully installed");
  // In spawnedMapCells the new cell comes last, although it stands second on screen: the two
  // orders are independent.
  MapElementCell* cell = menu->spawnedMapCells.back().get();
  ASSERT_EQ(cell->mapData.name, "Hill");
  EXPECT_EQ(std::filesystem::path(cell->path), std::filesystem::path(MapSaving::path()) / "Hill.bmap");
}

TEST_F(MenuManagerTest, ImportKeepsToMapFilesAndInsideTheMapsFolder) {
  StartMenu();
  FakeFilePicker* picker = UsePicker();
  LogCapture log;
  menu->LoadMapFiles();
  // When the sole file picked has the wrong ending, the player gets an error dialogue. In a mixed
  // pick, as below, the wrong file is only logged and the others are installed.
  picker->Answer({Picked("notes.txt", MapText("Notes"))});
  EXPECT_EQ(dialogueManager->informationText->text, "Error: The map file must end with .bmap");
  EXPECT_TRUE(menu->spawnedMapCells.empty());

  menu->LoadMapFiles();
  picker->Answer({Picked("notes.txt", MapText("Notes")), Picked("escape.bmap", MapText("../../escape"))});
  EXPECT_TRUE(log.Contains("One or more files were not installed due to incorrect file extension."));
  ASSERT_EQ(menu->spawnedMapCells.size(), 1u);
  // The map's name climbs two folders up, yet the file lands directly in the maps folder. Taking
  // parent_path of the folder as well drops its closing separator, so both sides compare equal.
  EXPECT_EQ(std::filesystem::path(menu->spawnedMapCells[0]->path).parent_path(),
            std::filesystem::path(MapSaving::path()).parent_path());
  EXPECT_EQ(dialogueManager->informationText->text, "../../escape successfully installed");

  menu->LoadMapFiles();
  // An empty answer means that the player cancelled.
  picker->Answer({});
  EXPECT_TRUE(log.Contains("Operation cancelled or no files selected"));
  picker->permission = false;
  menu->LoadMapFiles();
  // The three requests are those made above; the refused permission adds none.
  EXPECT_EQ(picker->requests.size(), 3u) << "no pick without permission";
  EXPECT_EQ(dialogueManager->informationText->text, "Permission to access files was denied");
}

}  // namespace
}  // namespace game
