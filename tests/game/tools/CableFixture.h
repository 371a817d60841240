#pragma once
#include "ToolsFixture.h"
#include "engine/render/LineRenderer.h"
#include "game/tools/WireBehaviour.h"

namespace game::testing {

// Cables made in code the way the cable tool and the restorer make them: an end marker
// under the first body and one under the second body or free in the world, then
// Connect.
class CableFixture : public ToolsFixture {
 protected:
  PhysicalBehaviour* Floating(engine::Vec2 at, engine::Vec2 size = {1, 1}) {
    PhysicalBehaviour* body = SpawnProp(at, MaterialType::Metal, size);
    body->rb->SetGravityScale(0);
    return body;
  }
  static engine::Transform* Marker(engine::Vec2 at, PhysicalBehaviour* body) {
    auto* marker = engine::GameObject::Create("Point");
    marker->transform()->SetPosition({at.x, at.y, 0});
    if (body) marker->transform()->SetParent(body->transform(), true);
    return marker->transform();
  }
  // A cable object as a template would give it; Connect is left to the caller.
  static WireBehaviour* Cable(WireType type, WireFunction function = WireFunction::Default) {
    auto* object = engine::GameObject::Create("Cable");
    auto* line = object->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    auto* wire = object->AddComponent<WireBehaviour>();
    wire->wireType = type;
    wire->wireFunction = function;
    return wire;
  }
  static WireBehaviour* Attach(WireBehaviour* wire, PhysicalBehaviour* first, engine::Vec2 firstAt,
                               PhysicalBehaviour* second, engine::Vec2 secondAt) {
    wire->firstConnectionBehaviour = first;
    first->connectedWires.push_back(wire);
    wire->firstPoint = Marker(firstAt, first);
    wire->secondPoint = Marker(secondAt, second);
    wire->lr->SetPosition(0, wire->firstPoint->position());
    wire->lr->SetPosition(1, wire->secondPoint->position());
    wire->Connect();
    return wire;
  }
  WireBehaviour* Connected(WireType type, PhysicalBehaviour* first, PhysicalBehaviour* second,
                           WireFunction function = WireFunction::Default) {
    engine::Vec3 a = first->transform()->position();
    engine::Vec3 b = second ? second->transform()->position() : a + engine::Vec3{3, 0, 0};
    return Attach(Cable(type, function), first, {a.x, a.y}, second, {b.x, b.y});
  }
  static engine::Vec2 At(const PhysicalBehaviour* body) {
    engine::Vec3 p = body->transform()->position();
    return {p.x, p.y};
  }
};

}  // namespace game::testing
