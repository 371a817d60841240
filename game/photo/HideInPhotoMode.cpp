/*
 * Hides and shows registered objects together, each by its own strategy: zero alpha, deactivation
 * or disabled renderers. Components enter a static list when enabled, and SetAllHidden walks that
 * list and records the global state. An object enabled while that state is on hides itself right
 * away.
 */
#include "game/photo/HideInPhotoMode.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

namespace {
// The comma expression lets a constant's initializer subscribe the handler at start-up; an engine
// reset then brings everything back to shown.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { HideInPhotoMode::SetAllHidden(false, false); }, true);
}  // namespace

// Copies only the two settings. The hidden state and the components found belong to the original,
// so the copy looks up its own.
HideInPhotoMode::HideInPhotoMode(const HideInPhotoMode& other)
    : engine::Behaviour(other), _strategy(other._strategy), _includeChildren(other._includeChildren) {}

std::vector<engine::Ref<HideInPhotoMode>>& HideInPhotoMode::Instances() {
  static std::vector<engine::Ref<HideInPhotoMode>> instances;
  return instances;
}

void HideInPhotoMode::Register() {
  auto& list = Instances();
  if (std::ranges::find(list, engine::Ref<HideInPhotoMode>(this)) == list.end()) list.emplace_back(this);
}

void HideInPhotoMode::Unregister() { std::erase(Instances(), engine::Ref<HideInPhotoMode>(this)); }

void HideInPhotoMode::OnEnable() {
  Register();
  if (s_globallyHidden) Hide();
}

void HideInPhotoMode::OnDisable() {
  // Our own deactivation is the hiding: stay listed, so showing brings the object back.
  if (_hidden && _strategy == HideStrategy::SceneObject) return;
  Unregister();
  _hidden = false;
}

void HideInPhotoMode::OnDestroy() { Unregister(); }

void HideInPhotoMode::SetAllHidden(bool hidden, bool force) {
  // Set before the loop because Show can reactivate an object, and its OnEnable would hide it
  // again if this still said hidden.
  s_globallyHidden = hidden;
  auto& list = Instances();
  // Runs from the back, so erasing a dead entry moves only entries already visited.
  for (size_t i = list.size(); i-- > 0;) {
    HideInPhotoMode* h = list[i].get();
    if (!h) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (hidden) h->Hide();
    else h->Show(force);
  }
}

void HideInPhotoMode::FindRenderers() {
  if (_renderersFound) return;
  _renderersFound = true;
  std::vector<engine::Renderer*> found =
      _includeChildren ? gameObject()->GetComponentsInChildren<engine::Renderer>(true) : gameObject()->GetComponents<engine::Renderer>();
  for (engine::Renderer* r : found) _renderers.emplace_back(r);
}

void HideInPhotoMode::Hide() {
  if (_hidden) return;
  // Set before the switch, since SetActive(false) leads to OnDisable, which must see the flag to
  // keep the object listed.
  _hidden = true;
  switch (_strategy) {
    case HideStrategy::CanvasGroup:
      if (!_canvasGroupLookedUp) {
        _canvasGroupLookedUp = true;
        _canvasGroup = gameObject()->GetComponent<engine::CanvasGroup>();
      }
      if (engine::CanvasGroup* g = _canvasGroup.get()) {
        _canvasAlpha = g->alpha;
        g->alpha = 0;
        g->blocksRaycasts = false;
      }
      return;
    case HideStrategy::SceneObject:
      gameObject()->SetActive(false);
      return;
    case HideStrategy::Renderers:
      FindRenderers();
      _rendererStates.clear();
      for (const auto& r : _renderers) {
        engine::Renderer* renderer = r.get();
        // Stores one entry per renderer, false for one that is gone, so the indexes of both lists
        // match. A renderer that was off before hiding therefore stays off after Show.
        _rendererStates.push_back(renderer && renderer->enabled());
        if (renderer) renderer->SetEnabled(false);
      }
      return;
  }
}

// Without force, an object that is not hidden is left alone; with it, the strategy's showing step
// runs anyway.
void HideInPhotoMode::Show(bool force) {
  if (!_hidden && !force) return;
  bool wasHidden = _hidden;
  _hidden = false;
  switch (_strategy) {
    case HideStrategy::CanvasGroup:
      if (engine::CanvasGroup* g = _canvasGroup.get()) {
        g->alpha = _canvasAlpha;
        g->blocksRaycasts = true;
      }
      return;
    case HideStrategy::SceneObject:
      gameObject()->SetActive(true);
      return;
    case HideStrategy::Renderers:
      // Saved states count only if this object was really hidden. A forced show without them
      // enables all its renderers instead.
      if (wasHidden && _renderersFound) {
        for (size_t i = 0; i < _renderers.size() && i < _rendererStates.size(); ++i)
          if (engine::Renderer* r = _renderers[i].get()) r->SetEnabled(_rendererStates[i]);
        return;
      }
      FindRenderers();
      for (const auto& r : _renderers)
        if (engine::Renderer* renderer = r.get()) renderer->SetEnabled(true);
      return;
  }
}

}  // namespace game
