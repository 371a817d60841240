#include "game/masking/NineSliceColliderSync.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Sprite.h"

namespace game {

float NineSliceColliderSync::SafeDiv(float a, float b) { return a / std::max(std::abs(b), kEpsilon); }

float NineSliceColliderSync::SafeInv(float v) { return std::abs(v) < kEpsilon ? 0.0f : 1.0f / v; }

void NineSliceColliderSync::Apply(engine::BoxCollider2D* collider, engine::Vec2 size, engine::Vec2 offset) {
  if (!collider) return;
  collider->SetSize(size);
  collider->SetOffset(offset);
  collider->SetEnabled(size.x > 0.0f && size.y > 0.0f);
}

void NineSliceColliderSync::Hide(engine::BoxCollider2D* collider) {
  if (!collider) return;
  collider->SetSize({0, 0});
  collider->SetOffset({0, 0});
  collider->SetEnabled(false);
}

void NineSliceColliderSync::HideFrame() {
  Hide(top.get());
  Hide(bottom.get());
  Hide(left.get());
  Hide(right.get());
}

// The solid box is never one of the frame boxes, which a plain lookup on the object
// could return: hiding the frame would then hide the solid box too.
engine::BoxCollider2D* NineSliceColliderSync::OuterBox() {
  if (!outer) {
    for (engine::BoxCollider2D* box : GetComponents<engine::BoxCollider2D>()) {
      if (box != top.get() && box != bottom.get() && box != left.get() && box != right.get()) {
        outer = box;
        break;
      }
    }
  }
  if (!outer) outer = gameObject()->AddComponent<engine::BoxCollider2D>();
  return outer.get();
}

void NineSliceColliderSync::SolidBox(engine::Vec2 size) {
  HideFrame();
  engine::BoxCollider2D* box = OuterBox();
  box->SetSize(size);
  box->SetOffset({0, 0});
  box->SetEnabled(true);
}

void NineSliceColliderSync::SyncOuter(float outerW, float outerH, float sxAbs, float syAbs) {
  SolidBox({SafeDiv(outerW, sxAbs), SafeDiv(outerH, syAbs)});
}

void NineSliceColliderSync::SyncFrame(float outerW, float outerH, float ppu, engine::Vec2 scale) {
  engine::Vec4 border = _sr->sprite->border();
  float L = border.x / ppu, B = border.y / ppu, R = border.z / ppu, T = border.w / ppu;
  float sx = std::max(std::abs(scale.x), kEpsilon), sy = std::max(std::abs(scale.y), kEpsilon);
  if ((outerW <= L + R + minCenterWorld || outerH <= T + B + minCenterWorld) && solidIfTooSmall) {
    // A frame without a centre falls back to one solid box, which must then collide even
    // when the template left it disabled.
    SolidBox({outerW / sx, outerH / sy});
    return;
  }
  if (outer) outer->SetSize({0, 0});
  // Signed inverses keep each box on its side in the world when the object is mirrored.
  float invX = SafeInv(scale.x), invY = SafeInv(scale.y);
  float middle = std::max(outerH - T - B, 0.0f) / sy;
  Apply(top.get(), {outerW / sx, T / sy}, {0, (outerH / 2 - T / 2) * invY});
  Apply(bottom.get(), {outerW / sx, B / sy}, {0, -(outerH / 2 - B / 2) * invY});
  Apply(left.get(), {L / sx, middle}, {-(outerW / 2 - L / 2) * invX, 0});
  Apply(right.get(), {R / sx, middle}, {(outerW / 2 - R / 2) * invX, 0});
}

void NineSliceColliderSync::TrySync() {
  if (!_sr || !_sr->sprite) return;
  const engine::Sprite& sprite = *_sr->sprite;
  engine::Vec3 s = useLossyScale ? transform()->lossyScale() : transform()->localScale();
  // The signed scale is compared: mirroring moves the side boxes without changing a size.
  Last& last = _last.value;
  if (sprite.GetInstanceID() == last.sprite && s.x == last.scale.x && s.y == last.scale.y) return;
  last = {sprite.GetInstanceID(), {s.x, s.y}};
  float sxAbs = std::abs(s.x), syAbs = std::abs(s.y);
  float ppu = std::max(sprite.pixelsPerUnit(), 1.0f);
  float outerW = sxAbs * sprite.rect().width / ppu;
  float outerH = syAbs * sprite.rect().height / ppu;
  if (mode == Mode::OuterBox || !top || !bottom || !left || !right) {
    SyncOuter(outerW, outerH, sxAbs, syAbs);
    return;
  }
  SyncFrame(outerW, outerH, ppu, {s.x, s.y});
}

void NineSliceColliderSync::Awake() {
  if (!_sr) _sr = GetComponent<engine::SpriteRenderer>();
}

void NineSliceColliderSync::LateUpdate() { TrySync(); }

}  // namespace game
