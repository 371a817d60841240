/*
 * Assembles the parts that code-built items share: painted sprite, physical body, grip, number
 * parameter, layer group and catalogue entry. An item's builder calls BuildItemBody first, because
 * NumberParameter and GroupLayers look up the PhysicalBehaviour and SpriteRenderer it adds.
 * Components go straight onto the object passed in, and the returned pointers let a caller go on
 * setting their fields. AddCatalogueItem stands apart: it touches no object and records the
 * template by name.
 */
#include "content/catalogue/ItemBuilding.h"

#include <string>

#include "content/sounds/CollisionSounds.h"
#include "content/sprites/PropSprites.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/DynamicLayerGroup.h"
#include "game/core/ItemAPI.h"
#include "game/core/ParameterBehaviour.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Thing.h"
#include "game/scene/ItemCatalogue.h"

namespace content {

std::shared_ptr<engine::Sprite> PaintItemSprite(int width, int height, const Painter::Shader& shade) {
  auto painter = Painter::Create(width, height);
  // A canvas that can't be created gives a null sprite, so the result may be null.
  if (!painter) return nullptr;
  painter->Paint(shade);
  return painter->ToSprite(kPropPixelsPerUnit);
}

void BuildItemBody(engine::GameObject& root, std::shared_ptr<engine::Sprite> sprite, game::MaterialType material,
                   float mass, float outlineTolerancePixels) {
  root.AddComponent<engine::SpriteRenderer>()->sprite = std::move(sprite);
  auto* body = root.AddComponent<engine::Rigidbody2D>();
  body->SetMass(mass);
  body->SetSharedMaterial(engine::PhysicsMaterial2D::Create(root.name, 0.5f, 0.05f));
  // The collider is traced from the sprite, so the renderer must already hold it. A tolerance
  // above 0, such as 0.6, takes the coarse path; the default 0 takes the other.
  if (outlineTolerancePixels > 0) game::ItemAPI::GenerateCoarseCollision(&root, outlineTolerancePixels, true);
  else game::ItemAPI::GenerateCollision(&root, true);
  auto* physical = root.AddComponent<game::PhysicalBehaviour>();
  physical->materialType = material;
  physical->collisionAudioClips = CollisionSounds(material);
}

game::Thing* MakeHoldable(engine::GameObject& root, engine::Vec2 grip) {
  auto* thing = root.AddComponent<game::Thing>();
  // The grip is a child object, so the held point moves and turns with the item.
  auto* point = engine::GameObject::Create("Grip", root.transform());
  point->transform()->SetLocalPosition({grip.x, grip.y, 0});
  thing->grabPos = point->transform();
  return thing;
}

game::ParameterBehaviour* NumberParameter(engine::GameObject& root, const char* caption, float value, float min,
                                         float max) {
  auto* parameter = root.AddComponent<game::ParameterBehaviour>();
  parameter->physicalBehaviour = root.GetComponent<game::PhysicalBehaviour>();
  parameter->hasFloatParameter = true;
  parameter->floatChangingText = caption;
  parameter->_float = value;
  parameter->minValue = min;
  parameter->maxValue = max;
  return parameter;
}

void GroupLayers(engine::GameObject& root) {
  auto* group = root.AddComponent<game::DynamicLayerGroup>();
  group->mainSpriteRenderer = root.GetComponent<engine::SpriteRenderer>();
  // The list is filled once, from the renderers present now: call this after the last child sprite
  // is added, or later ones stay out of the group.
  for (engine::SpriteRenderer* renderer : root.GetComponentsInChildren<engine::SpriteRenderer>(true))
    group->spriteRenderers.push_back(renderer);
}

void AddCatalogueItem(int32_t id, const char* name, const std::string& description,
                      std::shared_ptr<engine::Sprite> icon, game::ItemCategory category) {
  // The first entry wins: a repeat under the same name returns quietly and keeps the earlier
  // description and icon.
  if (game::ItemData::Ptr taken = game::ItemCatalogue::Find(id)) {
    // The same item entered again is fine; another item under its id would be lost.
    if (taken->prefab != name)
      engine::Log::Warning("Catalogue id " + std::to_string(id) + " is taken by \"" + taken->prefab + "\": \"" + name +
                           "\" is left out");
    return;
  }
  auto item = std::make_shared<game::ItemData>();
  item->prefab = name;
  item->itemName = name;
  item->itemDescriprion = description;
  item->itemIcon = icon;
  item->dragIcon = icon;
  item->itemId = id;
  item->itemCategory = category;
  game::ItemCatalogue::Add(std::move(item));
}

}  // namespace content
