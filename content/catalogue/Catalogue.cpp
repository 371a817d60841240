#include "content/catalogue/Catalogue.h"

#include <memory>
#include <string>

#include "content/catalogue/AirItems.h"
#include "content/catalogue/MaterialProps.h"
#include "content/catalogue/PropTemplates.h"
#include "content/sprites/PropSprites.h"
#include "game/scene/ItemCatalogue.h"

namespace content {

namespace {
void AddItem(int32_t id, const char* prefab, const std::string& description, std::shared_ptr<engine::Sprite> icon) {
  if (game::ItemCatalogue::Find(id)) return;
  auto item = std::make_shared<game::ItemData>();
  item->prefab = prefab;
  item->itemName = prefab;
  item->itemDescriprion = description;
  item->itemIcon = icon;
  item->dragIcon = icon;
  item->itemId = id;
  item->itemCategory = game::ItemCategory::Prop;
  game::ItemCatalogue::Add(std::move(item));
}
}  // namespace

void RegisterCatalogue() {
  RegisterPropTemplates();
  AddItem(kWoodenCrateId, kWoodenCrate, "A sturdy box of planks.", WoodenCrateSprite());
  AddItem(kMetalBarrelId, kMetalBarrel, "A heavy steel drum.", MetalBarrelSprite());
  AddItem(kBrickId, kBrick, "One fired clay brick.", BrickSprite());
  AddItem(kGlassPaneId, kGlassPane, "A thin pane of window glass.", GlassPaneSprite());
  AddItem(kLampId, kLamp, "A small lamp. Activate it to switch the light.", LampSprite());
  RegisterMaterialProps();
  RegisterAirItems();
}

}  // namespace content
