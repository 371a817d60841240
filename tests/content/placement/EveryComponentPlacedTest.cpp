#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "content/Content.h"
#include "content/catalogue/Catalogue.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Templates.h"
#include "engine/render/Graphics.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/scene/ItemCatalogue.h"
#include "tests/content/scenes/HumanPlayFixture.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// Component classes that nothing in the game places, each with why.
const std::map<std::string, std::string> kNeverPlaced = {
    {"DeleteParentOnDestroy", "takes its holder along when it goes; no built-in item or effect has a holder left behind by its only child (effects end with their root, holders go as they spawn)"},
    {"DynamicJointCreator2D", "makes hinges only as an item is created; every built-in hinge is made with its template, held by what drives it (turret, barrel, servo, limbs, gate)"},
    {"MaskedSpriteShape", "clips a sprite-shape renderer; the game draws its masked decals and fills as plain sprites"},
    {"ModifiableItem", "a hook for a template that reacts to being rebuilt from a mod; no built-in template reacts"},
    {"MultiMask", "the batched multi-mask family; the game clips decals and fills with single masks only"},
    {"MultiMaskedSprite", "the batched multi-mask family; the game clips decals and fills with single masks only"},
    {"MultiMaskedSpriteShape", "the batched multi-mask family; the game clips decals and fills with single masks only"},
    {"ObjectMediator", "stands in for a template root that is not itself physical; every built-in item's root is"},
    {"SnowGlobeVariants", "switches a snow globe to its second look; the game has no snow globe to carry it"},
    {"YoutubePopup", "slides a panel in a while after its screen starts; no screen has such a panel or anything for it to show"},
};

// Component classes still waiting for their item, prop or screen. This list only shrinks:
// each entry goes in the change that places the class.
const std::set<std::string> kNotYetPlaced = {};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> SourcesUnder(const std::string& folder, const std::string& extension) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(BRELLOW_SOURCE_DIR) / folder))
    if (entry.is_regular_file() && entry.path().extension() == extension) out.push_back(entry.path());
  return out;
}

// Every class of the sources and the classes it derives from, by plain name.
struct ClassGraph {
  std::map<std::string, std::set<std::string>> bases;
  std::map<std::string, std::string> folder;  // top folder of the header that declares it

  void Read(const std::string& top) {
    static const std::regex declaration(R"(\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*:\s*([^{;()]+)\{)");
    static const std::regex base(R"((\w+)\s*(?:<[^>]*>)?\s*$)");
    for (const fs::path& header : SourcesUnder(top, ".h")) {
      std::string text = ReadFile(header);
      for (std::sregex_iterator m(text.begin(), text.end(), declaration), end; m != end; ++m) {
        std::string name = (*m)[1];
        folder.emplace(name, top);
        std::stringstream list((*m)[2].str());
        for (std::string item; std::getline(list, item, ',');) {
          std::smatch b;
          if (std::regex_search(item, b, base)) bases[name].insert(b[1]);
        }
      }
    }
  }
  bool DerivesFrom(const std::string& name, const std::string& root, int depth = 0) const {
    if (name == root) return true;
    auto it = bases.find(name);
    if (it == bases.end() || depth > 20) return false;
    for (const std::string& b : it->second)
      if (DerivesFrom(b, root, depth + 1)) return true;
    return false;
  }
  // The game's component classes: those of game/ and content/ that are engine components.
  std::set<std::string> GameComponents() const {
    std::set<std::string> out;
    for (const auto& [name, top] : folder)
      if (top != "engine" && DerivesFrom(name, "Component")) out.insert(name);
    return out;
  }
};

// Classes that the game's code adds to objects as it runs (fire, wounds, debris, the
// server settings loader when a server is set, ...).
std::set<std::string> AddedByGameCode() {
  static const std::regex added(R"(AddComponent<\s*(?:\w+::)*(\w+)\s*>)");
  std::set<std::string> out;
  for (const char* top : {"game", "content"})
    for (const char* extension : {".cpp", ".h"})
      for (const fs::path& source : SourcesUnder(top, extension)) {
        std::string text = ReadFile(source);
        for (std::sregex_iterator m(text.begin(), text.end(), added), end; m != end; ++m) out.insert((*m)[1]);
      }
  return out;
}

void Collect(const engine::GameObject& root, std::set<std::string>& found) {
  for (auto* c : root.GetComponentsInChildren<engine::Component>(true))
    found.insert(engine::ComponentRegistry::TypeNameOf(typeid(*c)));
}

class EveryComponentPlacedTest : public testing::HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    engine::Graphics::DetachFromFrameLoop();
    RegisterContent();
  }
  // Every class on an object of a scene (once it has run a moment) or of a template.
  std::set<std::string> PlacedInScenesAndTemplates() {
    std::set<std::string> found;
    for (int index = 0; index < engine::SceneManager::sceneCountInBuildSettings(); ++index) {
      EXPECT_TRUE(engine::SceneManager::LoadScene(index)) << engine::SceneManager::NameOfIndex(index);
      engine.StepSeconds(1);
      for (auto* c : engine::FindObjectsOfType<engine::Component>(true))
        found.insert(engine::ComponentRegistry::TypeNameOf(typeid(*c)));
    }
    for (const std::string& name : engine::Templates::Names())
      if (const engine::GameObject* root = engine::Templates::Get(name)) Collect(*root, found);
    return found;
  }

};

TEST_F(EveryComponentPlacedTest, EachGameComponentIsOnASceneATemplateOrAddedByTheGame) {
  ClassGraph graph;
  for (const char* top : {"engine", "game", "content"}) graph.Read(top);
  std::set<std::string> components = graph.GameComponents();
  ASSERT_GT(components.size(), 300u) << "the headers were read";

  std::set<std::string> used = PlacedInScenesAndTemplates();
  used.merge(AddedByGameCode());
  // A base class is in use when one of its kinds is.
  for (const std::string& name : components)
    for (const std::string& other : std::set<std::string>(used))
      if (graph.DerivesFrom(other, name)) used.insert(name);

  std::string unplaced, placedButListed;
  for (const std::string& name : components) {
    bool listed = kNeverPlaced.count(name) || kNotYetPlaced.count(name);
    if (!used.count(name) && !listed) unplaced += " " + name;
    if (used.count(name) && listed) placedButListed += " " + name;
  }
  EXPECT_EQ(unplaced, "") << "no scene, template or game code places these component classes";
  EXPECT_EQ(placedButListed, "") << "these are placed now: take them off the lists";
  for (const auto& [name, why] : kNeverPlaced) {
    EXPECT_TRUE(components.count(name)) << name << " is no component class of the game";
    EXPECT_FALSE(why.empty()) << name;
  }
  for (const std::string& name : kNotYetPlaced) EXPECT_TRUE(components.count(name)) << name << " is no component class of the game";
}

// Spawning, saving and the item editor reach an item's physical object through a mediator
// only when the item's root is not physical itself; with every root physical none is needed.
TEST_F(EveryComponentPlacedTest, EveryCatalogueItemIsPhysicalAtItsRoot) {
  ASSERT_FALSE(game::ItemCatalogue::Items().empty());
  for (const game::ItemData::Ptr& item : game::ItemCatalogue::Items()) {
    const engine::GameObject* root = engine::Templates::Get(item->prefab);
    ASSERT_NE(root, nullptr) << item->prefab;
    EXPECT_NE(root->GetComponent<game::PhysicalBehaviour>(), nullptr) << item->prefab;
  }
}

}  // namespace
}  // namespace content
