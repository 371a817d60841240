/*
 * PrepareToBurn sets up the burned sprite and the burn material and starts the burn; Update then
 * lowers dissolveAmount frame by frame until it reaches 0 and the main renderer takes over the
 * burned sprite. StopBurning leaves the amount alone, so a later PrepareToBurn carries on from
 * there.
 */
#include "game/core/BurnableBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/render/Shader.h"

namespace game {

void BurnableBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("PrepareToBurn", &BurnableBehaviour::PrepareToBurn);
  t.Op("StopBurning", &BurnableBehaviour::StopBurning);
}

void BurnableBehaviour::PrepareToBurn() {
  // The setup runs once per object, since a second pass would add another child sprite.
  if (!isPreparedToBurn) {
    isPreparedToBurn = true;
    if (engine::SpriteRenderer* main = spriteRenderer.get()) {
      CreateBurnedSprite(main);
      main->SetSharedMaterial(burnMaterial);
    }
  }
  isBurning = true;
}

void BurnableBehaviour::CreateBurnedSprite(engine::SpriteRenderer* main) {
  engine::GameObject* child = engine::GameObject::Create(kBurnedChildName, main->transform());
  child->transform()->SetLocalPosition({0, 0, 0});
  child->transform()->SetLocalRotation(engine::Quaternion::identity());
  child->transform()->SetLocalScale({1, 1, 1});
  auto* burned = child->AddComponent<engine::SpriteRenderer>();
  burned->sprite = burnedSprite;
  burned->SetSortingLayerID(main->sortingLayerID());
  // One order below the main sprite: 5 there gives 4 here.
  burned->sortingOrder = main->sortingOrder - 1;
  if (getColorFromMain) burned->color = main->color;
}

void BurnableBehaviour::Update() {
  if (!isBurning) return;
  engine::SpriteRenderer* main = spriteRenderer.get();
  dissolveAmount -= burnSpeed * engine::Time::deltaTime();
  // Every frame of the burn: the property's name is looked up once.
  static const int dissolveId = engine::Shader::PropertyToID(kDissolveProperty);
  if (main && main->material()) main->material()->SetFloat(dissolveId, dissolveAmount);
  if (dissolveAmount > 0) return;
  isBurning = false;
  // The last step can overshoot, as in 0.0005 - 0.001 = -0.0005, so the stored amount is set back
  // to 0.
  dissolveAmount = 0;
  if (main) main->sprite = burnedSprite;
}

}  // namespace game
