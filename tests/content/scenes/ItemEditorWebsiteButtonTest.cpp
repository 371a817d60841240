/*
 * Checks when the item editor shows its "Mods website" button and what the button opens. The site
 * address is a preference that takes effect as the scene loads, so each change is followed by
 * Reopen(). A fake opener records addresses instead of starting a browser.
 */
#include "content/scenes/OnlineServices.h"
#include "engine/net/Network.h"
#include "engine/platform/FakeUrlOpener.h"
#include "tests/content/scenes/ItemEditorPlay.h"

namespace content {
namespace {

// The item editor's link to the community site, set as a preference.
class ItemEditorWebsiteButtonTest : public testing::ItemEditorPlay {
 protected:
  void SetUp() override {
    ItemEditorPlay::SetUp();
    auto opener = std::make_unique<engine::FakeUrlOpener>();
    browser = opener.get();
    engine::Platform::SetUrlOpener(std::move(opener));
    // Fixes the reported connection, so the result does not depend on the network of the machine
    // running the test.
    engine::Network::SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  // The override and the preference would otherwise carry over into later tests.
  void TearDown() override {
    engine::Network::SetReachabilityOverride(std::nullopt);
    engine::Prefs::DeleteKey(kModsSitePref);
    ItemEditorPlay::TearDown();
  }
  // Loading the scene again replaces the editor, so the pointer is fetched anew.
  void Reopen() {
    ASSERT_TRUE(engine::SceneManager::LoadScene(kItemEditorScene));
    engine.StepFrames(3);
    editor = game::ItemEditor::Instance;
  }
  engine::FakeUrlOpener* browser = nullptr;
};

TEST_F(ItemEditorWebsiteButtonTest, TheButtonOpensTheSetSiteAfterTheWarningAndIsHiddenWithoutOne) {
  EXPECT_EQ(Control("Mods website"), nullptr) << "no site address, no button";

  engine::Prefs::SetString(kModsSitePref, "file:///etc/passwd");
  Reopen();
  EXPECT_EQ(Control("Mods website"), nullptr) << "only a web address counts";

  engine::Prefs::SetString(kModsSitePref, "https://mods.example.org/brellow");
  Reopen();
  engine::Graphics::Screenshot("item_editor_website_button.png");
  Click("Mods website");
  Answer("Cancel");
  EXPECT_TRUE(browser->opened.empty()) << "cancelling the warning opens nothing";
  Click("Mods website");
  Answer("Accept Risk");
  // Comparing the whole list also proves that the address was opened once, not twice.
  EXPECT_EQ(browser->opened, std::vector<std::string>{"https://mods.example.org/brellow"});
}

}  // namespace
}  // namespace content
