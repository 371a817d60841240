#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/object/GameObject.h"

namespace game {

// The object context menu as the bodies see it: presses on a body count towards opening
// it, and the body it opens for adds its own entries. ContextMenu (game/tools) derives
// from it and sets `active` while it lives; ContextButton (game/tools) fills EntryMaker.
class ObjectMenu {
 public:
  using MakeEntry = void (*)(const std::string& text, std::function<void()> action, int32_t defaultSiblingIndex,
                             bool useCustomIndex, int32_t customIndex, bool border, bool extraList);

  static inline ObjectMenu* active = nullptr;
  static inline bool isContextOpened = false;
  // Presses counted by every physical object; two within a short window open the menu.
  int32_t contextClicks = 0;

  virtual ~ObjectMenu() = default;

  virtual void HideContextMenu() = 0;
  virtual void ShowContextMenu(engine::GameObject* obj) = 0;

  // Makes one entry in the menu's list; a function-local static, so the start-up of the
  // file that fills it cannot come too late.
  static MakeEntry& EntryMaker() {
    static MakeEntry make = nullptr;
    return make;
  }
};

}  // namespace game
