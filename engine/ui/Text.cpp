/*
 * Draws a string by laying it out in the label's rectangle and emitting one textured quad per
 * placed glyph or inline sprite. settings() gathers the public fields, Cached rebuilds a layout
 * only when its inputs differ, and PopulatePieces groups the quads by texture. The public fields
 * have no setters, so changes are noticed by comparison at the next request.
 */
#include "engine/ui/Text.h"

#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Decides whether a cached layout can be kept. A field added to TextSettings must be compared here
// too, or changing it would leave an old layout in use.
bool Same(const TextSettings& a, const TextSettings& b) {
  return a.font == b.font && a.boldFont == b.boldFont && a.fontSize == b.fontSize && a.alignment == b.alignment &&
         a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
         a.lineSpacing == b.lineSpacing && a.characterSpacing == b.characterSpacing && a.richText == b.richText &&
         a.color == b.color;
}

// Text boxes measure from their bottom-left corner; rectangles from the pivot.
Vec2 BoxOrigin(const RectTransform* rt) { return rt ? rt->rect().min() : Vec2{}; }
}  // namespace

TextSettings Text::settings() const {
  TextSettings s;
  s.font = font ? font : Font::Default();
  // A custom font also serves as its own bold font, so bold markup and FontStyle::Bold change the
  // face only when the default fonts are used.
  s.boldFont = font ? font : Font::DefaultBold();
  if (fontStyle == FontStyle::Bold && !font) s.font = Font::DefaultBold();
  // Zero, negative and non-finite sizes fall back to 14.
  s.fontSize = fontSize > 0 && std::isfinite(fontSize) ? fontSize : 14.0f;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.characterSpacing = characterSpacing;
  s.richText = supportRichText;
  // The layout is built in white and the label's colour is multiplied in when drawing, so
  // recolouring or fading a label does not rebuild the layout.
  s.color = Color::white();
  return s;
}

bool Text::HasGlyph(char32_t c) const {
  TextSettings s = settings();
  return s.font && s.font->HasGlyph(c);
}

const TextLayout& Text::Cached(Vec2 box, bool unbounded) const {
  // Two separate entries let the fitted and the unbounded layout be asked for in turn without
  // evicting each other.
  Cache& c = unbounded ? unbounded_ : fitted_;
  TextSettings s = settings();
  if (unbounded) {
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
  }
  if (!c.valid || c.text != text || !Same(c.settings, s) || c.box != box) {
    c.layout = TextLayout::Build(text, s, box);
    c.text = text;
    c.settings = s;
    c.box = box;
    c.valid = true;
  }
  return c.layout;
}

const TextLayout& Text::layout() const {
  RectTransform* rt = rectTransform();
  return Cached(rt ? rt->rect().size() : Vec2{}, false);
}

// With both overflows on, the empty box neither wraps nor drops lines, so this is the widest line
// as written.
float Text::preferredWidth() const { return Cached({0, 0}, true).size.x; }

float Text::preferredHeight() const {
  RectTransform* rt = rectTransform();
  // This layout bypasses both caches and is built anew on each call, as it wraps like the fitted
  // one but does not truncate.
  TextSettings s = settings();
  // The height this text takes at the width it was given, all lines shown.
  Vec2 box{rt ? rt->rect().width : 0.0f, 1e9f};
  TextLayout l = TextLayout::Build(text, [&] {
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return s;
  }(), box);
  return l.size.y;
}

std::shared_ptr<Texture> Text::mainTexture() const {
  TextSettings s = settings();
  if (s.font && s.font->loaded()) return s.font->atlas();
  return Graphic::mainTexture();
}

void Text::PopulateMesh(UiMesh& mesh, float groupAlpha) const {
  UiPieces pieces;
  PopulatePieces(pieces, groupAlpha);
  // A single mesh can use one texture, so only the piece on the main texture is taken; sprites
  // from other textures appear through PopulatePieces.
  for (const UiPiece& p : pieces)
    if (p.texture == mainTexture()) mesh = p.mesh;
}

void Text::PopulatePieces(UiPieces& pieces, float groupAlpha) const {
  const TextLayout& l = layout();
  Vec2 origin = BoxOrigin(rectTransform());
  Color base = finalColor(groupAlpha);
  for (const PlacedGlyph& g : l.glyphs) {
    Vec2 lo = origin + g.rect.min(), hi = origin + g.rect.max();
    if (g.sprite) {
      auto uv = g.sprite->uv();
      // Markup colour reaches a sprite only as opacity, so a sprite inside red text keeps its own
      // hues.
      Color c{base.r, base.g, base.b, base.a * g.color.a};
      pieces.For(g.sprite->texture()).AddQuad(lo, hi, uv[2], uv[1], c);
      continue;
    }
    const GlyphInfo* info = g.font ? g.font->RasterisedGlyph(g.ch, g.pixelSize) : nullptr;
    // Characters without a bitmap, or with an empty one, add no quad.
    if (!info || info->atlasRect.width == 0) continue;
    float inv = 1.0f / static_cast<float>(Font::kAtlasSize);
    Vec2 uv0{static_cast<float>(info->atlasRect.x) * inv, static_cast<float>(info->atlasRect.y) * inv};
    Vec2 uv1{static_cast<float>(info->atlasRect.x + info->atlasRect.width) * inv,
             static_cast<float>(info->atlasRect.y + info->atlasRect.height) * inv};
    pieces.For(g.font->atlas()).AddQuad(lo, hi, uv0, uv1, base * g.color);
  }
}

void Text::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // Uses the unwrapped height rather than preferredHeight, which would depend on the width the
  // rectangle has now.
  rt->SetSizeDelta({preferredWidth(), Cached({0, 0}, true).size.y});
}

}  // namespace engine
