#include "content/catalogue/Creatures.h"

#include <string>
#include <vector>

#include "content/catalogue/Humans.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/ui/StatisticsScreen.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/SRPAttribute.h"
#include "game/living/AcidGrowth.h"
#include "game/living/GrapeBrellowSpider.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "game/living/PatrolZombie.h"
#include "game/living/PumpedUpCreature.h"
#include "game/living/VirusSyringe.h"

using namespace engine;

namespace content {

namespace {

// Indexes into the human's part list (its `bodyPartsBeh`).
enum HumanPart : int32_t { kTorso, kHead, kUpperArmBack, kLowerArmBack, kUpperArmFront, kLowerArmFront };

GameObject& PartOf(GameObject& root, int32_t index) {
  return *root.GetComponent<game::HumanoidBehaviour>()->bodyPartsBeh[static_cast<size_t>(index)]->gameObject();
}

// Every part grows once, each by its own draw; the largest step is too much and grows nothing.
void BuildAcidBrellow(GameObject& root) {
  BuildHuman(root, {{0.7f, 0.8f, 0.3f, 1}, {0.45f, 0.55f, 0.2f, 1}, {0.3f, 0.35f, 0.15f, 1}});
  for (auto& part : root.GetComponent<game::HumanoidBehaviour>()->bodyPartsBeh) {
    auto* growth = part->gameObject()->AddComponent<game::AcidGrowth>();
    growth->growthVariations = {0.1f, 0.2f, 0.3f, 0.4f};
  }
}

void BuildGrapeBrellow(GameObject& root) {
  BuildHuman(root, {{0.55f, 0.35f, 0.65f, 1}, {0.4f, 0.25f, 0.5f, 1}, {0.3f, 0.2f, 0.38f, 1}});
  GameObject& head = PartOf(root, kHead);
  head.GetComponent<game::LivingPart>()->spiderVariant = Templates::Get(kSpider);
  head.AddComponent<game::GrapeBrellowSpider>();
}

// The zombie carries the virus in its torso: it turns zombie part by part as it appears.
// Nobody greets it: each part is marked so that a waving humanoid lets it pass.
void BuildPatrolZombie(GameObject& root) {
  BuildHuman(root, {{0.52f, 0.62f, 0.45f, 1}, {0.35f, 0.3f, 0.25f, 1}, {0.25f, 0.22f, 0.2f, 1}});
  for (auto& part : root.GetComponent<game::HumanoidBehaviour>()->bodyPartsBeh)
    part->gameObject()->AddComponent<game::SRPAttribute>();
  GameObject& torso = PartOf(root, kTorso);
  torso.AddComponent<game::PatrolZombie>();
  torso.AddComponent<game::VirusSyringe>()->virusType = game::VirusSyringe::VirusType::Zombie;
}

// The arms swell first, then the torso, a second or two apart.
void BuildPumpedBrellow(GameObject& root) {
  BuildHuman(root, {{0.9f, 0.55f, 0.5f, 1}, {0.6f, 0.15f, 0.15f, 1}, {0.25f, 0.2f, 0.2f, 1}});
  auto* pumped = PartOf(root, kTorso).AddComponent<game::PumpedUpCreature>();
  pumped->mutatedParts = {{kUpperArmFront, 1.35f}, {kUpperArmBack, 1.35f}, {kLowerArmFront, 1.3f},
                          {kLowerArmBack, 1.3f}, {kTorso, 1.15f}};
  pumped->mutatingCooldown = {1, 3};
}

std::shared_ptr<Sprite> SpiderSprite() {
  return PaintItemSprite(16, 8, [](int x, int y) {
    float dx = (x - 7.5f) / 4.5f, dy = (y - 4.5f) / 3.0f;
    bool body = dx * dx + dy * dy <= 1.0f;
    bool leg = (y == 2 || y == 4) && (x < 4 || x > 11) || (y < 2 && (x == 1 || x == 14));
    if (body) return Painter::Shade(Color{0.3f, 0.12f, 0.35f, 1}, 0.85f + 0.03f * y);
    return leg ? Color{0.15f, 0.06f, 0.18f, 1} : Color::clear();
  });
}

void BuildSpider(GameObject& root) { BuildItemBody(root, SpiderSprite(), game::MaterialType::Flesh, 1.0f); }

struct Creature {
  int32_t id;
  const char* name;
  const char* description;
  void (*build)(GameObject&);
  Color icon;
  int statistic;  // the statistics line its death counts on
};

const Creature kCreatures[] = {
    {kAcidBrellowId, "Acid Brellow", "A human soaked in acid: its parts grow a little after it appears.",
     BuildAcidBrellow, {0.7f, 0.8f, 0.3f, 1}, kAcidBrellowStatistic},
    {kGrapeBrellowId, "Grape Brellow", "Its head leaps, bursts and leaves a spider behind.", BuildGrapeBrellow,
     {0.55f, 0.35f, 0.65f, 1}, kGrapeBrellowStatistic},
    {kPatrolZombieId, "Patrol Zombie", "A zombie that walks toward the nearest body and infects it with its hands.",
     BuildPatrolZombie, {0.52f, 0.62f, 0.45f, 1}, kPatrolZombieStatistic},
    {kPumpedBrellowId, "Pumped Brellow", "Its arms and torso swell one after another.", BuildPumpedBrellow,
     {0.9f, 0.55f, 0.5f, 1}, kPumpedBrellowStatistic},
};

// The standing figure in the creature's skin.
std::shared_ptr<Sprite> CreatureIcon(Color skin) {
  return PaintItemSprite(14, 34, [skin](int x, int y) {
    if (y >= 28 && x >= 4 && x < 10) return skin;
    if (y >= 16 && y < 28 && x >= 2 && x < 12) return Painter::Shade(skin, 0.7f);
    if (y < 16 && (x >= 3 && x < 6 || x >= 8 && x < 11)) return Painter::Shade(skin, 0.45f);
    return Color::clear();
  });
}

}  // namespace

void RegisterCreatures() {
  // Only a Grape Brellow's head makes one.
  Templates::Register(kSpider, BuildSpider);
  for (const Creature& c : kCreatures) {
    Templates::Register(c.name, [&c](GameObject& root) {
      c.build(root);
      root.GetComponent<game::HumanoidBehaviour>()->mainLivingBehaviour->statisticID = c.statistic;
    });
    AddCatalogueItem(c.id, c.name, c.description, CreatureIcon(c.icon), game::ItemCategory::Entity);
  }
}

}  // namespace content
