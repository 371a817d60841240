/*
 * Effects for boss pieces: a colour flash, a physical drop and a material dissolve. The tweened
 * ones outlive the call, so their callbacks hold refs or shared pointers.
 */
#include "game/bosses/BossParts.h"

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"

namespace game::BossParts {

void Flash(engine::SpriteRenderer* sprite, engine::Color color, float seconds) {
  if (!sprite) return;
  sprite->color = engine::Color::white();
  engine::Ref<engine::SpriteRenderer> ref = sprite;
  auto get = [ref] { return ref ? ref->color : engine::Color::white(); };
  auto set = [ref](engine::Color c) {
    if (ref) ref->color = c;
  };
  // Half the time goes to each direction: 0.4 s is 0.2 s to the colour and 0.2 s back. The flash
  // ends on white, whatever the sprite's colour was before.
  float half = seconds / 2;
  engine::Tweens::To<engine::Color>(get, set, color, half, sprite)
      .SetEase(engine::EaseType::Linear)
      .OnComplete([get, set, half, ref] {
        if (ref) engine::Tweens::To<engine::Color>(get, set, engine::Color::white(), half, ref.get()).SetEase(engine::EaseType::Linear);
      });
}

float Between(engine::Vec2 range) { return engine::Random::Range(range.x, range.y); }

void Drop(engine::Transform* part, float gravityScale, engine::Vec2 impulseRange, engine::Vec2 torqueRange) {
  if (!part) return;
  // Detached first, so the part falls by itself and no longer follows its parent.
  part->SetParent(nullptr, true);
  engine::GameObject* go = part->gameObject();
  auto* body = go->GetComponent<engine::Rigidbody2D>();
  if (!body) body = go->AddComponent<engine::Rigidbody2D>();
  body->SetGravityScale(gravityScale);
  // The random offset is at most 0.5 long, so y stays at least 0.5: the sum is never zero and
  // leans at most 30 degrees from straight up.
  engine::Vec2 direction = (engine::Vec2{0, 1} + engine::Random::insideUnitCircle() * 0.5f).normalized();
  body->AddForce(direction * Between(impulseRange), engine::ForceMode2D::Impulse);
  body->AddTorque(Between(torqueRange), engine::ForceMode2D::Impulse);
}

engine::TweenHandle Dissolve(std::vector<std::shared_ptr<engine::Material>> materials, const std::string& property, float seconds,
                             std::function<void()> done, bool realTime) {
  // The getter and writer share this number, so progress is never read back from a material.
  auto value = std::make_shared<float>(1.0f);
  auto write = [materials, property, value](float v) {
    *value = v;
    for (const auto& m : materials)
      if (m) m->SetFloat(property, v);
  };
  write(1.0f);
  return engine::Tweens::To<float>([value] { return *value; }, write, 0.0f, seconds)
      .SetEase(engine::EaseType::Linear)
      .SetUpdate(realTime ? engine::UpdateKind::Unscaled : engine::UpdateKind::Normal)
      .OnComplete(std::move(done));
}

}  // namespace game::BossParts
