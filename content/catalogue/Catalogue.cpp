/*
 * Fills the item catalogue through a single call. RegisterCatalogue sets up the basic prop
 * templates, enters six props itself through AddItem, then hands over to one Register function per
 * group of items. Nothing is stored here: the results live in the template registry and in the
 * catalogue.
 */
#include "content/catalogue/Catalogue.h"

#include <memory>
#include <string>

#include "content/catalogue/AirItems.h"
#include "content/catalogue/Airstrikes.h"
#include "content/catalogue/Attachments.h"
#include "content/catalogue/Blades.h"
#include "content/catalogue/BossItems.h"
#include "content/catalogue/Clothes.h"
#include "content/catalogue/Creatures.h"
#include "content/catalogue/Medicine.h"
#include "content/catalogue/DriveItems.h"
#include "content/catalogue/Doors.h"
#include "content/catalogue/Drones.h"
#include "content/catalogue/Explosives.h"
#include "content/catalogue/Firearms.h"
#include "content/catalogue/ForceDevices.h"
#include "content/catalogue/Grenades.h"
#include "content/catalogue/Humans.h"
#include "content/catalogue/ItemBuilding.h"
#include "content/catalogue/Launchers.h"
#include "content/catalogue/Liquids.h"
#include "content/catalogue/LogicItems.h"
#include "content/catalogue/Machines.h"
#include "content/catalogue/MaterialProps.h"
#include "content/catalogue/MediaDevices.h"
#include "content/catalogue/MultiDeckVehicles.h"
#include "content/catalogue/PropTemplates.h"
#include "content/catalogue/RopeWeapons.h"
#include "content/catalogue/SmallDevices.h"
#include "content/catalogue/StringLights.h"
#include "content/catalogue/TriggerZones.h"
#include "content/catalogue/Vehicles.h"
#include "content/sprites/PropSprites.h"
#include "game/scene/ItemCatalogue.h"

namespace content {

namespace {
// Shorthand for items in the Prop category. The prefab string is passed on as the item's name, so
// it has to be the one its template is registered under.
void AddItem(int32_t id, const char* prefab, const std::string& description, std::shared_ptr<engine::Sprite> icon) {
  AddCatalogueItem(id, prefab, description, std::move(icon), game::ItemCategory::Prop);
}
}  // namespace

void RegisterCatalogue() {
  RegisterPropTemplates();
  AddItem(kWoodenCrateId, kWoodenCrate, "A sturdy box of planks.", WoodenCrateSprite());
  AddItem(kMetalBarrelId, kMetalBarrel, "A heavy steel drum.", MetalBarrelSprite());
  AddItem(kBrickId, kBrick, "One fired clay brick.", BrickSprite());
  AddItem(kGlassPaneId, kGlassPane, "A thin pane of window glass.", GlassPaneSprite());
  AddItem(kLampId, kLamp, "A small lamp. Activate it to switch the light.", LampSprite());
  // Shares the plain lamp's picture; the id, template and description tell the two apart.
  AddItem(kFlickeringLampId, kFlickeringLamp, "An old lamp whose light flickers now and then.", LampSprite());
  // From here on each group enters its own items and picks their categories: clothes go in as
  // Cloth, creatures as Entity. A new group needs its own call in this list.
  RegisterMaterialProps();
  RegisterStringLights();
  RegisterAirItems();
  RegisterDriveItems();
  RegisterExplosives();
  RegisterFirearms();
  RegisterGrenades();
  RegisterLaunchers();
  RegisterVehicles();
  RegisterMultiDeckVehicles();
  RegisterAttachments();
  RegisterAirstrikes();
  RegisterRopeWeapons();
  RegisterMediaDevices();
  RegisterDrones();
  RegisterBlades();
  RegisterMedicine();
  RegisterLiquids();
  RegisterSmallDevices();
  RegisterLogicItems();
  RegisterDoors();
  RegisterTriggerZones();
  RegisterForceDevices();
  RegisterMachines();
  // Sets the lock on two of its items every time it runs, so anything that unlocks them has to
  // come after this call.
  RegisterBossItems();
  RegisterHumans();
  RegisterClothes();
  // Registers one template more than it enters items: the spider gets no catalogue entry.
  RegisterCreatures();
}

}  // namespace content
