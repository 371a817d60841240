#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {

struct UiVertex {
  Vec2 position;  // in the graphic's local rectangle space
  Vec2 uv;
  Color color;
};

// Triangles a graphic fills for drawing.
struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }
  void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({min, uvMin, color});
    vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
    vertices.push_back({max, uvMax, color});
    vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
  }
};

class Texture;

// Triangles drawn with one texture; a graphic may need several (text with inline
// sprites).
struct UiPiece {
  std::shared_ptr<Texture> texture;
  UiMesh mesh;
};

}  // namespace engine
