/*
 * Lets the player switch a vehicle between layers through the context menus of its bodies.
 * SetLayer fires the chosen layer's event, records it and rebuilds the menus, which offer the
 * layers other than the current one; a click on such an entry leads back to SetLayer. The
 * remaining methods change the opacity of sprites and lines and touch none of this state.
 */
#include "game/items/weapons/TransportLayerSystem.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"

namespace game {

void TransportLayerSystem::Reflect(engine::ComponentType& t) {
  t.Op("SetLayer", &TransportLayerSystem::SetLayer);
  t.Op("SetTransparent", &TransportLayerSystem::SetTransparent);
  t.Op("SetNonTransparent", &TransportLayerSystem::SetNonTransparent);
  t.Op("SetLineTransparent", &TransportLayerSystem::SetLineTransparent);
  t.Op("SetLineNonTransparent", &TransportLayerSystem::SetLineNonTransparent);
}

// This fills the menus for the layer already set, without firing its event.
void TransportLayerSystem::Start() { RebuildButtons(); }

void TransportLayerSystem::SetLayer(int32_t layer) {
  if (layer < 0 || static_cast<size_t>(layer) >= transportLayers.size()) return;
  // The event fires before currentLayer changes, so a listener that reads currentLayer still sees
  // the previous layer.
  transportLayers[static_cast<size_t>(layer)].OnLayerSet.Invoke();
  currentLayer = layer;
  RebuildButtons();
}

// Entries go in at the front, so they end up in reverse deck order.
void TransportLayerSystem::RebuildButtons() {
  std::vector<std::string> texts;
  for (size_t k = 0; k < transportLayers.size(); ++k) texts.push_back(ButtonText(k));
  // Old deck entries are recognised by their text alone. Removing them first keeps repeated
  // rebuilds from piling up duplicates, while entries with other texts stay.
  auto isDeckEntry = [&](const StartButtons& b) {
    return std::find(texts.begin(), texts.end(), b.buttonText) != texts.end();
  };
  // The count runs over the bodies together: three layers and two bodies give 4, two entries per
  // body.
  buttonsCount = 0;
  for (auto& body : physicalBehaviours) {
    if (!body) continue;
    auto& entries = body->contextButtons;
    entries.erase(std::remove_if(entries.begin(), entries.end(), isDeckEntry), entries.end());
    for (size_t k = 0; k < transportLayers.size(); ++k) {
      if (static_cast<int32_t>(k) == currentLayer) continue;
      StartButtons entry;
      entry.buttonText = texts[k];
      entry.customSiblingIndex = true;
      entry.siblingIndex = 0;
      entry.createBorder = k + 1 == transportLayers.size();
      entry.onClick.AddPersistent(this, "SetLayer", static_cast<int>(k));
      entries.insert(entries.begin(), std::move(entry));
      ++buttonsCount;
    }
  }
}

void TransportLayerSystem::SetTransparent(engine::SpriteRenderer* sprite) {
  if (sprite) sprite->color.a = transparentAlpha;
}

void TransportLayerSystem::SetNonTransparent(engine::SpriteRenderer* sprite) {
  if (sprite) sprite->color.a = 1;
}

void TransportLayerSystem::SetLineTransparent(engine::LineRenderer* line) {
  if (!line) return;
  engine::Color end = line->endColor();
  end.a = 0;
  line->SetEndColor(end);
  auto alphas = line->colorGradient.alphaKeys();
  // Each key is an alpha and a time. A line with fewer than two keys gets a fade from opaque at
  // its start to clear at its middle; otherwise the last key alone is replaced, and the line is
  // clear from 0.606 of its length onward.
  if (alphas.size() < 2) alphas = {{1, 0}, {0, 0.5f}};
  else alphas.back() = {0, 0.606f};
  line->colorGradient.SetKeys(line->colorGradient.colorKeys(), alphas);
}

void TransportLayerSystem::SetLineNonTransparent(engine::LineRenderer* line) {
  if (!line) return;
  engine::Color end = line->endColor();
  end.a = 1;
  line->SetEndColor(end);
  auto alphas = line->colorGradient.alphaKeys();
  // The last key returns to full alpha at the very end of the line, undoing the earlier fade; keys
  // before it keep their values.
  if (alphas.size() < 2) alphas = {{1, 0}, {1, 1}};
  else alphas.back() = {1, 1};
  line->colorGradient.SetKeys(line->colorGradient.colorKeys(), alphas);
}

}  // namespace game
