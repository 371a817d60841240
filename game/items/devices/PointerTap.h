#pragma once
#include "engine/object/GameObject.h"

namespace game {

// The player's pointer, for devices that open when they are tapped. The pointer ray
// (RaycastController, game/tools) fills both from its file's start-up; Get() is a
// function-local static, so that start-up cannot come too late.
struct PointerTap {
  // A press began this frame.
  bool (*pressed)() = nullptr;
  // Casts the pointer ray now and gives the object it hits.
  engine::GameObject* (*hitObject)() = nullptr;

  static PointerTap& Get() {
    static PointerTap hooks;
    return hooks;
  }
};

}  // namespace game
