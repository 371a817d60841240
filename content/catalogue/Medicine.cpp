/*
 * Registers the syringes as spawnable templates and as items of the medicine category. One table
 * gives each syringe its id, texts, liquid colour and build function, and the registration loop
 * turns each row into a template and a catalogue entry with the same name. When a template is
 * built, a shared helper makes a small blade, turns it point down, and links the needle to an
 * effect component on the same object. Rows that need more than the default effect then adjust it
 * or add a component.
 */
#include "content/catalogue/Medicine.h"

#include <functional>
#include <string>
#include <vector>

#include "content/catalogue/Blades.h"
#include "content/catalogue/Explosives.h"
#include "content/catalogue/ItemBuilding.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/object/Templates.h"
#include "game/core/Thing.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/living/AdrenalineSyringe.h"
#include "game/living/BoneRemovalSyringe.h"
#include "game/living/DestructibleSyringe.h"
#include "game/living/FreezingSyringe.h"
#include "game/living/HealingSyringe.h"
#include "game/living/InvulnerabilitySyringe.h"
#include "game/living/JuiceSyringe.h"
#include "game/living/NitroglycerineSyringe.h"
#include "game/living/PoisonSyringe.h"
#include "game/living/RegenerationSyringe.h"
#include "game/living/SeparatingSyringe.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/VirusSyringe.h"

using namespace engine;

namespace content {

namespace {

// Sizes in pixels. The odd width leaves a true middle column, 5 / 2 = 2, for needle and plunger.
// The needle and barrel heights feed both the picture and the lengths given to Blade, so the two
// change together.
constexpr int kWidth = 5;
constexpr int kNeedle = 6;
constexpr int kBarrel = 14;

// A thin needle under a glass barrel of `liquid` with its plunger on top.
std::shared_ptr<Sprite> SyringeSprite(Color liquid) {
  return PaintItemSprite(kWidth, kNeedle + kBarrel, [=](int x, int y) -> Color {
    int c = kWidth / 2;
    if (y < kNeedle) return x == c ? Color{0.8f, 0.82f, 0.85f} : Color::clear();
    // The plunger takes the top three of the barrel's 14 rows, 17 to 19, which leaves rows 6 to 16
    // for glass and liquid.
    if (y >= kNeedle + kBarrel - 3) return x == c ? Color{0.9f, 0.9f, 0.9f} : Color::clear();
    if (x == 0 || x == kWidth - 1) return Color{0.85f, 0.9f, 0.95f, 0.8f};
    // The shade factor falls with height, from 1.04 at row 6 to 0.94 at row 16.
    return Painter::Shade(liquid, 0.9f + 0.01f * (kNeedle + kBarrel - y));
  });
}

// A syringe comes needle down, so that one dropped onto a body goes in: the blade's colliders,
// its point and its grip turn over to the other end, and it stabs downward.
void TurnNeedleDown(GameObject& root, game::SharpBehaviour* needle) {
  // Only y is mirrored, so the shapes keep their sides. Call this once per syringe: a second call
  // would flip the colliders and both ends back up while stabAngle stayed at 180.
  for (Collider2D* c : root.GetComponents<Collider2D>()) c->SetOffset({c->offset().x, -c->offset().y});
  // Both ends are dereferenced unchecked, so Blade must already have given the root its Thing,
  // grip and point.
  for (Transform* end : {needle->sharp.get(), root.GetComponent<game::Thing>()->grabPos.get()}) {
    Vec3 at = end->localPosition();
    end->SetLocalPosition({at.x, -at.y, at.z});
  }
  needle->stabAngle = 180;
}

// The effect sits on the syringe itself, where it finds no body part and stays idle.
template <typename Effect>
Effect* Syringe(GameObject& root, Color liquid) {
  // At 32 pixels to the unit the needle is 6 / 32 = 0.1875 long and the barrel 14 / 32 = 0.4375.
  game::SharpBehaviour* needle =
      Blade(root, SyringeSprite(liquid), kNeedle / 32.0f, kBarrel / 32.0f, 0.03f, 0.05f);
  TurnNeedleDown(root, needle);
  // Set after Blade has returned, so these values hold whatever it chose for an ordinary blade.
  needle->sharpType = game::SharpType::Syringe;
  needle->sharpThreshold = 1;
  needle->createWound = false;
  auto* effect = root.AddComponent<Effect>();
  // This link ties the needle to its effect; the effect is also returned so that a builder can
  // tune it.
  needle->syringeBehaviour = effect;
  return effect;
}

struct Entry {
  int32_t id;
  const char* name;
  const char* description;
  Color liquid;
  // Receives the row's own liquid, so the built syringe and its menu icon share one colour.
  std::function<void(GameObject&, Color)> build;
};

// For effects that work with their default settings; the pointer Syringe returns is dropped.
template <typename Effect>
std::function<void(GameObject&, Color)> Plain() {
  return [](GameObject& root, Color liquid) { Syringe<Effect>(root, liquid); };
}

std::vector<Entry> Entries() {
  return {
      {kAdrenalineSyringeId, "Adrenaline Syringe", "The whole body takes less damage from then on.",
       {0.95f, 0.85f, 0.2f}, Plain<game::AdrenalineSyringe>()},
      {kBoneRemovalSyringeId, "Bone Removal Syringe", "Breaks the bones of the body a moment after the shot.",
       {0.9f, 0.9f, 0.8f}, Plain<game::BoneRemovalSyringe>()},
      {kFreezingSyringeId, "Freezing Syringe", "Freezes the bones of the body.", {0.5f, 0.85f, 1.0f},
       Plain<game::FreezingSyringe>()},
      {kHealingSyringeId, "Healing Syringe", "Heals the body after a second or two.", {0.3f, 0.9f, 0.4f},
       Plain<game::HealingSyringe>()},
      {kInvulnerabilitySyringeId, "Invulnerability Syringe", "Makes the body immortal, fireproof and able to breathe under water.",
       {0.95f, 0.95f, 0.95f},
       [](GameObject& root, Color liquid) {
         auto* effect = Syringe<game::InvulnerabilitySyringe>(root, liquid);
         effect->isImmortality = true;
         effect->isUnderwaterBreathing = true;
         effect->isFireproof = true;
       }},
      {kBloodSyringeId, "Blood Syringe", "Gives the body blood back.", {0.6f, 0.0f, 0.0f}, Plain<game::JuiceSyringe>()},
      {kNitroglycerineSyringeId, "Nitroglycerine Syringe", "Every other part of the body explodes when hit.",
       {0.95f, 0.6f, 0.15f},
       [](GameObject& root, Color liquid) {
         auto* effect = Syringe<game::NitroglycerineSyringe>(root, liquid);
         // The blast is looked up when the syringe is built, not when the table is made. Without
         // that template, bombProperties keeps its default.
         if (GameObject* bomb = Templates::Get(kNitroglycerineBlast)) effect->bombProperties = bomb->GetComponent<game::BombBehaviour>();
       }},
      {kPoisonSyringeId, "Poison Syringe", "Hurts every part of the body badly after a second or two.",
       {0.45f, 0.2f, 0.6f}, Plain<game::PoisonSyringe>()},
      {kRegenerationSyringeId, "Regeneration Syringe", "Regrows the skin of the body and heals it.", {1.0f, 0.55f, 0.7f},
       Plain<game::RegenerationSyringe>()},
      {kSeparatingSyringeId, "Separating Syringe", "The stabbed part comes off at the least pull.", {0.3f, 0.3f, 0.35f},
       Plain<game::SeparatingSyringe>()},
      {kAcidSyringeId, "Acid Syringe", "Eats the skin away from where the needle went in.", {0.6f, 1.0f, 0.1f},
       Plain<game::VirusSyringe>()},
      {kKnockoutSyringeId, "Knockout Syringe", "Knocks the body out for a while.", {0.2f, 0.3f, 0.9f},
       [](GameObject& root, Color liquid) {
         // The acid row uses the same effect with virusType left alone, so changing that default
         // would change the acid syringe too.
         Syringe<game::VirusSyringe>(root, liquid)->virusType = game::VirusSyringe::VirusType::Knockout;
       }},
      {kBreakableHealingSyringeId, "Breakable Healing Syringe", "Heals like its needle; shoot it to heal every body close by.",
       {0.3f, 0.9f, 0.4f},
       [](GameObject& root, Color liquid) {
         Syringe<game::HealingSyringe>(root, liquid);
         auto* glass = root.AddComponent<game::DestructibleSyringe>();
         glass->splashColor = liquid;
         // Syringe returns the effect, not the needle, so the needle is fetched from the root; it
         // exists only once Syringe has run.
         glass->sharpBehaviour = root.GetComponent<game::SharpBehaviour>();
       }},
      {kZombieSyringeId, "Zombie Syringe", "Turns the body into a zombie, part by part; its hands then infect others.",
       {0.4f, 0.55f, 0.3f},
       [](GameObject& root, Color liquid) {
         Syringe<game::VirusSyringe>(root, liquid)->virusType = game::VirusSyringe::VirusType::Zombie;
       }},
  };
}

}  // namespace

void RegisterMedicine() {
  for (const Entry& entry : Entries()) {
    // The table is a temporary that dies with the loop, while the template's builder may run
    // later. Colour and function are therefore copied and captured by value; capturing entry by
    // reference would dangle.
    Color liquid = entry.liquid;
    auto build = entry.build;
    Templates::Register(entry.name, [liquid, build](GameObject& root) { build(root, liquid); });
    AddCatalogueItem(entry.id, entry.name, entry.description, SyringeSprite(liquid), game::ItemCategory::Medicine);
  }
}

}  // namespace content
