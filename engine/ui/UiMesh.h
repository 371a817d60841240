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

// The pieces of one graphic, in the order their textures first appear. The drawing keeps
// one set from graphic to graphic and frame to frame: cleared, it keeps its meshes'
// storage, so a drawn frame allocates nothing once the buffers have grown.
class UiPieces {
 public:
  void Clear() {
    for (size_t i = 0; i < used_; ++i) {
      pieces_[i].texture.reset();
      pieces_[i].mesh.Clear();
    }
    used_ = 0;
  }
  // The mesh drawn with `texture`, added after the others on first use.
  UiMesh& For(const std::shared_ptr<Texture>& texture) {
    for (size_t i = 0; i < used_; ++i)
      if (pieces_[i].texture == texture) return pieces_[i].mesh;
    if (used_ == pieces_.size()) pieces_.emplace_back();
    pieces_[used_].texture = texture;
    return pieces_[used_++].mesh;
  }
  size_t size() const { return used_; }
  const UiPiece& operator[](size_t i) const { return pieces_[i]; }
  const UiPiece* begin() const { return pieces_.data(); }
  const UiPiece* end() const { return pieces_.data() + used_; }

 private:
  std::vector<UiPiece> pieces_;
  size_t used_ = 0;
};

}  // namespace engine
