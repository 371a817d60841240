#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <variant>
#include <vector>

#include "engine/physics/FixtureShapes.h"

// The input is a map into body space (six floats) and then polygon points (two floats
// each). Whatever shape the builder keeps, Box2D's own checks must accept: its hull
// builder and mass pass assert on anything they cannot take.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kMapBytes = 6 * sizeof(float);
  if (size < kMapBytes) return 0;
  float m[6];
  std::memcpy(m, data, kMapBytes);
  std::vector<engine::Vec2> points((size - kMapBytes) / sizeof(engine::Vec2));
  if (!points.empty()) std::memcpy(points.data(), data + kMapBytes, points.size() * sizeof(engine::Vec2));
  engine::FixtureShapes shapes(engine::Affine2{m[0], m[1], m[2], m[3], m[4], m[5]});
  shapes.AddPolygon(points.data(), static_cast<int>(points.size()));
  if (points.size() >= 2) shapes.AddEdge(points[0], points[1], m[0]);
  if (!points.empty()) shapes.AddCircle(points[0], m[1]);
  for (const auto& shape : shapes.shapes()) {
    if (const auto* polygon = std::get_if<b2PolygonShape>(&shape)) {
      b2PolygonShape rebuilt;
      rebuilt.Set(polygon->m_vertices, polygon->m_count);
      if (rebuilt.m_count != polygon->m_count) __builtin_trap();
    }
    b2MassData mass;
    std::visit([&](const auto& s) { s.ComputeMass(&mass, 1.0f); }, shape);
  }
  return 0;
}
