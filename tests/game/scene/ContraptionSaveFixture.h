/*
 * Sets up a sandbox in which contraptions can be saved, and builds the objects to put into it. A
 * test creates bodies with Item, Part and Modular, picks them with Select and calls Save, which
 * returns the record and leaves the outcome in status and lastCentre. The selection is static and
 * outlives a test, so it is emptied in both SetUp and TearDown.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/ModularObject.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/scene/ContraptionLoader.h"
#include "game/scene/ContraptionManager.h"
#include "game/scene/ModDatabase.h"
#include "game/tools/SelectingManager.h"
#include "tests/game/support/SandboxFixture.h"

namespace game::testing {

// A blank sprite of `size` world units, 10 pixels a unit.
inline void AddSizedSprite(engine::GameObject* go, engine::Vec2 size) {
  auto texture = *engine::Texture2D::Create(static_cast<int>(size.x * 10), static_cast<int>(size.y * 10));
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  // The 10 pixels a unit undo the factor above: a size of {2, 1} makes 20 x 10 pixels and is drawn
  // 2 x 1 units large. The middle pivot centres the picture on the object's position, so the
  // centre of a single item equals its position.
  renderer->sprite = engine::Sprite::Create(
      texture, engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
      {0.5f, 0.5f}, 10);
}

// What a catalogue template of a plain item carries: a 1 x 1 picture, a body, a box.
inline void AddPhysics(engine::GameObject* go) {
  AddSizedSprite(go, {1, 1});
  go->AddComponent<engine::Rigidbody2D>();
  go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
  // Comes last, with the picture, body and box already in place. Tests read rb and spriteRenderer
  // from it although nothing here assigns them.
  go->AddComponent<PhysicalBehaviour>();
}

// A sandbox with the contraption writer (its picture camera 320 x 200 pixels, inactive),
// the contraption page and the cache. Items carry a sprite of their size, 10 pixels a unit.
class ContraptionSaveFixture : public SandboxFixture {
 protected:
  static constexpr int kPictureLayer = 30;

  void SetUp() override {
    SandboxFixture::SetUp();
    SelectingManager::selectedObjects.clear();
    manager = sceneRoot->AddComponent<ContraptionManager>();
    manager->screenshotLayer = kPictureLayer;
    auto* lens = engine::GameObject::Create("Picture Camera");
    lens->transform()->SetPosition({0, 0, -20});
    pictureCamera = lens->AddComponent<engine::Camera>();
    // Matches the target texture, 320 / 200 = 1.6, so the picture is not stretched.
    pictureCamera->SetAspect(1.6f);
    pictureCamera->targetTexture = std::make_shared<engine::RenderTexture>(320, 200);
    lens->SetActive(false);
    manager->screenshotCamera = pictureCamera;
    loader = sceneRoot->AddComponent<ContraptionLoader>();
    cache = engine::GameObject::Create("Cache")->AddComponent<ModDatabase>();
  }
  void TearDown() override { SelectingManager::selectedObjects.clear(); }

  // Makes a free-standing catalogue item at z 0 with picture and box of the same size.
  PhysicalBehaviour* Item(engine::Vec2 at, int32_t id, engine::Vec2 size = {1, 1}, const std::string& name = "Item") {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition({at.x, at.y, 0});
    AddSprite(go, size);
    go->AddComponent<engine::Rigidbody2D>();
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    auto* body = go->AddComponent<PhysicalBehaviour>();
    body->itemID = id;
    return body;
  }

  // A part of a multi-part object: no catalogue id, pointing at its main object.
  PhysicalBehaviour* Part(PhysicalBehaviour* main, engine::Vec2 at, const std::string& name = "Part") {
    PhysicalBehaviour* part = Item(at, -1, {1, 1}, name);
    part->mainObject = main;
    // The world position is set before parenting, so `at` is measured in the world and not from
    // the main object.
    part->transform()->SetParent(main->transform());
    main->modularObject->parts.emplace_back(part);
    return part;
  }

  // A main object outside its own part list.
  PhysicalBehaviour* Modular(engine::Vec2 at, int32_t id) {
    PhysicalBehaviour* main = Item(at, id, {1, 1}, "Main");
    main->modularObject = main->gameObject()->AddComponent<ModularObject>();
    return main;
  }

  static void AddSprite(engine::GameObject* go, engine::Vec2 size) { AddSizedSprite(go, size); }

  // Replaces the whole selection. A successful save empties it, so it has to be called again
  // before the next one.
  static void Select(std::initializer_list<PhysicalBehaviour*> bodies) {
    SelectingManager::selectedObjects.clear();
    for (PhysicalBehaviour* body : bodies) SelectingManager::selectedObjects.emplace_back(body);
  }

  // Each call overwrites status and lastCentre, so check them before saving again.
  ContraptionData Save(const std::string& name, bool isCopy = false, bool isAutoSave = false) {
    ContraptionData data;
    engine::Vec3 centre;
    status = manager->SaveContraption(name, data, centre, isCopy, isAutoSave);
    lastCentre = centre;
    return data;
  }

  // The bodies in the order the last save numbered them; a destroyed part shows up as null in its
  // place.
  std::vector<PhysicalBehaviour*> Sequence() const {
    std::vector<PhysicalBehaviour*> out;
    for (const auto& ref : manager->savedObjects) out.push_back(ref.get());
    return out;
  }

  ContraptionManager* manager = nullptr;
  ContraptionLoader* loader = nullptr;
  ModDatabase* cache = nullptr;
  engine::Camera* pictureCamera = nullptr;
  engine::Status status = engine::Status::Ok();
  engine::Vec3 lastCentre;
};

}  // namespace game::testing
