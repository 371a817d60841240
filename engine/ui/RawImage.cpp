/*
 * Draws a texture as one quad over the rectangle, with uvRect giving its uv corners, and uses the
 * base graphic's texture when none is set.
 */
#include "engine/ui/RawImage.h"

#include "engine/object/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::shared_ptr<Texture> RawImage::mainTexture() const { return texture ? texture : Graphic::mainTexture(); }

void RawImage::PopulateMesh(UiMesh& mesh, float groupAlpha) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  mesh.AddQuad(r.min(), r.max(), uvRect.min(), uvRect.max(), finalColor(groupAlpha));
}

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !texture) return;
  // Joined anchors make sizeDelta the full size: a texture 256 wide with uvRect width 0.5 gives
  // 128.
  rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
  rt->SetSizeDelta({texture->width() * uvRect.width, texture->height() * uvRect.height});
}

}  // namespace engine
