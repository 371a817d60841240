#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

// A sprite (or plain colour) over its rectangle. Sliced keeps the sprite's borders at
// their size and stretches the middle; Filled shows the part given by fillAmount, from
// the left (fillOrigin 0) or the right (1), or bottom and top for vertical fills.
class Image : public Graphic, public ILayoutElement {
 public:
  static constexpr const char* kTypeName = "Image";
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool preserveAspect = false;
  bool fillCenter = true;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(std::isfinite(v) ? v : 0.0f); }

  std::shared_ptr<Texture> mainTexture() const override;
  void PopulateMesh(UiMesh& mesh, float groupAlpha) const override;
  void SetNativeSize() override;

  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0.0f; }
  float minHeight() const override { return 0.0f; }

 private:
  float PixelScale() const;  // canvas units per sprite texel
  void Simple(UiMesh& mesh, Color c) const;
  void Sliced(UiMesh& mesh, Color c) const;
  void Filled(UiMesh& mesh, Color c) const;
  float fillAmount_ = 1.0f;
};

}  // namespace engine
