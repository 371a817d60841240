/*
 * Builds a flat copy of a body template under `origin`, one sprite object for each part, and lets
 * callers find the piece that carries a given wearable. SpawnPreview reads the template without
 * changing it and fills spawnedPreviewParts; ClearPreview empties that list and returns the origin
 * to unit scale. SpawnPreview adds to what is already there, so call ClearPreview between two
 * bodies.
 */
#include "game/editors/HumanoidPreviewBuilder.h"

#include <algorithm>

#include "engine/object/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ModularObject.h"
#include "game/core/ObjectMediator.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/living/WearableBehaviour.h"

namespace game {

void HumanoidPreviewBuilder::SpawnPreview(int id) {
  if (id < 0 || id >= static_cast<int>(previewTemplates.size()) || !origin || !previewPartPrefab) return;
  const ModularEditorTemplate& body = previewTemplates[id];
  engine::Vec3 at = origin->transform()->position();
  std::vector<int32_t> leftOut;
  // Inactive options name the parts to leave out, by their index in the modular object's part
  // list.
  for (const CustomOptionsState& option : body.customOptions)
    if (!option.activeState) leftOut.push_back(option.id);
  engine::GameObject* object =
      body.templateData && !body.templateData->prefab.empty() ? engine::Templates::Get(body.templateData->prefab) : nullptr;
  if (!object) return;
  PhysicalBehaviour* physical = object->GetComponent<PhysicalBehaviour>();
  // The physical object may sit on the template's root or be reached through its mediator.
  if (!physical)
    if (auto* mediator = object->GetComponent<ObjectMediator>()) physical = mediator->mainObject.get();
  auto* modular = physical ? physical->GetComponent<ModularObject>() : nullptr;
  if (!modular) return;
  currentPreviewScale = object->transform()->localScale().x;
  for (size_t i = 0; i < modular->parts.size(); ++i) {
    PhysicalBehaviour* part = modular->parts[i].get();
    if (!part || std::find(leftOut.begin(), leftOut.end(), static_cast<int32_t>(i)) != leftOut.end()) continue;
    engine::GameObject* go = engine::Instantiate(previewPartPrefab.get(), {at.x, at.y, 0}, engine::Quaternion::identity(),
                                                 origin->transform());
    go->transform()->SetLocalScale(part->transform()->localScale());
    auto* shown = go->GetComponent<engine::SpriteRenderer>();
    if (auto* own = part->GetComponent<engine::SpriteRenderer>(); shown && own) shown->sprite = own->sprite;
    // Parts beyond the offset list stay at the origin's position.
    if (!body.offsets.empty() && i < body.offsets.size())
      go->transform()->SetPosition({at.x + body.offsets[i].x, at.y + body.offsets[i].y, at.z});
    auto* preview = go->GetComponent<HumanoidPreviewPart>();
    if (!preview) preview = go->AddComponent<HumanoidPreviewPart>();
    if (auto* wearable = part->GetComponent<WearableBehaviour>()) preview->clothPartID = wearable->id;
    spawnedPreviewParts.push_back(preview);
    go->SetActive(true);
  }
  // Applied last, so it also stretches the offsets: a part placed 1 unit away while the origin had
  // scale 1 ends up 2 units away at scale 2.
  origin->transform()->SetLocalScale(object->transform()->localScale());
}

void HumanoidPreviewBuilder::ClearPreview() {
  if (!origin) return;
  engine::Transform* t = origin->transform();
  if (t->childCount() > 0) {
    // Walking backwards keeps the remaining indices valid even if a child leaves the list at once.
    for (int i = t->childCount() - 1; i >= 0; --i) {
      engine::GameObject* child = t->GetChild(i)->gameObject();
      child->SetActive(false);
      Destroy(child);
    }
    spawnedPreviewParts.clear();
  }
  t->SetLocalScale({1, 1, 1});
}

void HumanoidPreviewBuilder::SetPreviewActive(bool active) {
  if (origin) origin->SetActive(active);
}

// Returns the first match. Parts without a wearable keep id 0, so asking for 0 yields the first of
// those.
HumanoidPreviewPart* HumanoidPreviewBuilder::GetPreviewByCloth(int32_t ID) const {
  for (auto& part : spawnedPreviewParts)
    if (part && part->clothPartID == ID) return part.get();
  return nullptr;
}

}  // namespace game
