#pragma once
#include <memory>

#include "engine/base/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Any texture (a render texture included) over its rectangle, with a uv rectangle for
// scrolling or cropping.
class RawImage : public Graphic {
 public:
  static constexpr const char* kTypeName = "RawImage";
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  std::shared_ptr<Texture> mainTexture() const override;
  void PopulateMesh(UiMesh& mesh, float groupAlpha) const override;
  void SetNativeSize() override;
};

}  // namespace engine
