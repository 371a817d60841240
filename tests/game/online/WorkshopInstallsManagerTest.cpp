/*
 * Checks the page of installed works: how files in the mod, save and map folders become cards, and
 * how deleting a card changes those files. SetUp builds the page by hand next to the open workshop
 * window, whose dialogue confirms deletions. Tests write files straight into the folders, call
 * TryLoadCards and step frames while the listing works through them. Files must be written before
 * the first TryLoadCards, because later calls do not list the folders again.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Record.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/Utility.h"
#include "game/editors/ItemSaving.h"
#include "game/editors/MapSaving.h"
#include "game/online/WorkshopInstallCard.h"
#include "game/online/WorkshopInstallsManager.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/ContraptionSaving.h"
#include "game/scene/ModDatabase.h"
#include "tests/game/online/WorkshopFixture.h"

using namespace engine;

namespace game::testing {
namespace {

std::vector<uint8_t> Png() { return *(*Texture2D::Create(3, 3))->EncodeToPNG(); }

ModItemData Mod(const std::string& name) {
  ModItemData mod;
  mod.name = name;
  mod.uuid = name + "-uuid";
  mod.textures.push_back({Png(), 100, 0});
  return mod;
}

class WorkshopInstallsManagerTest : public WorkshopFixture {
 protected:
  void SetUp() override {
    WorkshopFixture::SetUp();
    BuildWindow();  // the page lives in the open window, whose dialogue asks about pack members
    GameObject* page = GameObject::Create("Installs");
    // Off until the fields are filled, so the page does not come up with its container, template
    // and texts still unset.
    page->SetActive(false);
    installs = page->AddComponent<WorkshopInstallsManager>();
    GameObject* container = GameObject::Create("Cards", page->transform());
    installs->cardsContainer = container->transform();
    installs->cardsGroup = container->AddComponent<CanvasGroup>();
    GameObject* card = GameObject::Create("Card", page->transform());
    card->SetActive(false);
    auto* cardComponent = card->AddComponent<WorkshopInstallCard>();
    cardComponent->nameText = GameObject::Create("Name", card->transform())->AddComponent<Text>();
    cardComponent->typeText = GameObject::Create("Type", card->transform())->AddComponent<Text>();
    cardComponent->sizeText = GameObject::Create("Size", card->transform())->AddComponent<Text>();
    cardComponent->image = GameObject::Create("Picture", card->transform())->AddComponent<Image>();
    installs->cardTemplate = card;
    installs->totalSpaceText = GameObject::Create("Total", page->transform())->AddComponent<Text>();
    GameObject* loading = GameObject::Create("Loading", page->transform());
    installs->loadingGroup = loading->AddComponent<CanvasGroup>();
    installs->progressBar = GameObject::Create("Bar", loading->transform())->AddComponent<Slider>();
    page->SetActive(true);
    // The folders are created up front, so a test can write into one of them without caring
    // whether the others are used.
    for (const std::string& folder : {ItemSaving::path(), ContraptionSaving::path(), MapSaving::path()})
      Files::CreateDirectory(folder);
  }
  // A failed write fails the test but returns only from this helper, because the ASSERT sits here.
  void Write(const std::string& path, const std::string& text) { ASSERT_TRUE(Files::WriteText(path, text)); }
  // Skips entries whose card is gone, so the result holds just the cards that still exist.
  std::vector<std::string> CardNames() {
    std::vector<std::string> names;
    for (auto& card : installs->installedCards)
      if (card) names.push_back(card->data.name);
    return names;
  }
  // The loaded flag alone is not enough: the total line has to be visible too, because tests read
  // its text next.
  bool Listed() {
    return installs->isCardsLoaded && installs->totalSpaceText->gameObject()->activeSelf();
  }

  WorkshopInstallsManager* installs = nullptr;
};

// Five cards come from four files: the pack gives one card per member and none for itself, the
// broken file gives none, and the save and the map give one each. The order is mods, saves, maps.
TEST_F(WorkshopInstallsManagerTest, EveryFolderIsListedOnceWithPackMembersAndAMapsOtherThumbnail) {
  ModItemData pack = Mod("Pack");
  pack.combinedMods = {Mod("One"), Mod("Two"), Mod("Three")};
  std::string packText = Records::ToJson(pack);
  Write(ItemSaving::path() + "Pack of three.bmod", packText);
  // Cut off in the middle of the JSON, so parsing fails; the error is logged and the listing
  // carries on with the other files.
  Write(ItemSaving::path() + "Broken.bmod", "{\"name\": ");
  ContraptionData save;
  save.name = "Bridge";
  save.icon = *ContraptionManager::CompressTexture(**Texture2D::Create(4, 4));
  Write(ContraptionSaving::path() + "Bridge.bsave", Records::ToJson(save));
  MapData map;
  map.name = "Island";
  map.thumbnailBase64 = *Utility::TextureToBase64(**Texture2D::Create(5, 5), 80);
  Write(MapSaving::path() + "Island.bmap", Records::ToJson(map));

  LogCapture log;
  installs->TryLoadCards();
  ASSERT_TRUE(Pump([&] { return Listed(); }));
  EXPECT_EQ(CardNames(), (std::vector<std::string>{"One", "Two", "Three", "Bridge", "Island"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Ошибка обработки файла " + ItemSaving::path() + "Broken.bmod: "));
  auto& cards = installs->installedCards;
  // A member's card shows the size of the whole pack file, not a share of it.
  EXPECT_EQ(cards[0]->data.size, Utility::FormatFileSize(packText.size()));
  EXPECT_EQ(cards[1]->typeText->text, "Type: mod");
  EXPECT_EQ(cards[3]->typeText->text, "Type: save");
  EXPECT_TRUE(cards[3]->image->sprite) << "the contraption icon is unpacked";
  EXPECT_TRUE(cards[4]->image->sprite) << "a map without legacy bytes shows its other thumbnail";
  // The total adds up what the cards show, so the pack file counts once per member: a 2 KB pack of
  // three contributes 6 KB.
  int64_t expected = 3 * static_cast<int64_t>(packText.size()) + *Files::Size(ContraptionSaving::path() + "Bridge.bsave") +
                     *Files::Size(MapSaving::path() + "Island.bmap");
  EXPECT_EQ(installs->totalSpaceUsed, expected);
  EXPECT_EQ(installs->totalSpaceText->text, "Total Space Used: " + Utility::FormatFileSize(expected));
  // SetUp created the total line under the page, so the listing must have moved it in among the
  // cards.
  EXPECT_EQ(installs->totalSpaceText->transform()->parent(), installs->cardsContainer.get());

  Write(ItemSaving::path() + "Later.bmod", Records::ToJson(Mod("Later")));
  installs->TryLoadCards();
  StepFrames(10);
  // `cards` refers to the live list, so a card for "Later.bmod" would show up here.
  EXPECT_EQ(cards.size(), 5u) << "the folders are listed once per run";
}

TEST_F(WorkshopInstallsManagerTest, PackMembersGoOneByOneAndTheLastTakesTheFile) {
  GameObject* db = GameObject::Create("Cache");
  auto* cache = db->AddComponent<ModDatabase>();
  ModItemData pack = Mod("Pack");
  pack.combinedMods = {Mod("One"), Mod("Two")};
  // A workshop file whose name is not the pack's: the shorter pack goes back to this file.
  std::string path = ItemSaving::path() + "Car pack.bmod";
  Write(path, Records::ToJson(pack));
  // Puts the cache in the state of an installed pack: the file is preloaded and its members are
  // registered under the file name without extension.
  cache->AddPreloadedFile(pack, path);
  cache->RegisterFileMods(pack, "Car pack");
  installs->TryLoadCards();
  ASSERT_TRUE(Pump([&] { return Listed(); }));
  ASSERT_EQ(CardNames(), (std::vector<std::string>{"One", "Two"}));

  // Delete only opens the question; nothing is removed until the confirming button is pressed.
  installs->installedCards[0]->Delete();
  ASSERT_TRUE(dialogue->dialogueWindow->activeSelf());
  EXPECT_EQ(dialogue->informationText->text,
            "Are you sure you want to remove this mod from the pack \"Pack\"? This action cannot be undone.");
  dialogue->buttons[0]->Press();
  StepFrames(2);
  EXPECT_EQ(CardNames(), (std::vector<std::string>{"Two"}));
  // Read back from disk, to show that the pack was rewritten without "One" and not just dropped
  // from the page.
  auto left = Records::FromJson<ModItemData>(*Files::ReadText(path));
  ASSERT_TRUE(left);
  ASSERT_EQ(left->combinedMods.size(), 1u);
  EXPECT_EQ(left->combinedMods[0].name, "Two");
  EXPECT_EQ(Files::List(ItemSaving::path())->size(), 1u) << "no second pack file appeared";
  std::string fileName;
  EXPECT_FALSE(cache->TryGetModFileName("One-uuid", fileName));
  EXPECT_TRUE(cache->TryGetModFileName("Two-uuid", fileName));

  // "Two" has moved up to index 0. It is the last member, so confirming removes the whole file and
  // brings the total down to 0.
  installs->installedCards[0]->Delete();
  dialogue->buttons[0]->Press();
  StepFrames(2);
  EXPECT_TRUE(CardNames().empty());
  EXPECT_FALSE(Files::Exists(path));
  EXPECT_EQ(installs->totalSpaceUsed, 0);
}

TEST_F(WorkshopInstallsManagerTest, LeavingThePageStopsTheListingBetweenFiles) {
  // Twelve files are more than three frames get through. Numbering from 10 to 21 keeps the names
  // equally long, so sorting by name matches the order of writing.
  for (int i = 0; i < 12; ++i) Write(ItemSaving::path() + "Mod " + std::to_string(10 + i) + ".bmod", Records::ToJson(Mod("M" + std::to_string(i))));
  installs->TryLoadCards();
  StepFrames(3);
  installs->gameObject()->SetActive(false);
  // Taken after the page is switched off. Only the bounds are checked, since how many files a
  // frame handles is not what this test fixes.
  size_t listed = installs->installedCards.size();
  EXPECT_GT(listed, 0u);
  EXPECT_LT(listed, 12u);
  installs->gameObject()->SetActive(true);
  installs->TryLoadCards();
  // Far more frames than the first round had, so a listing that resumed or started over would
  // change the count.
  StepFrames(30);
  EXPECT_EQ(installs->installedCards.size(), listed) << "returning does not list again";
}

}  // namespace
}  // namespace game::testing
