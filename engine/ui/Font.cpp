/*
 * Loads font faces through FreeType and packs their glyphs into one texture atlas per font. Glyph
 * measures a character without drawing it and caches the result by pixel size and character;
 * RasterisedGlyph builds on that entry, renders the bitmap and has Place copy it into the atlas.
 * Fonts whose atlas changed wait in a shared list until FlushAtlases applies them. The face holds
 * one pixel size at a time, so SetSize must come before any metric or glyph is read.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
FT_Library Library() {
  // Initialised once, on first use. A failure is kept as null, so it is logged a single time and
  // later loads fail at their null check.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Log::Error("FreeType could not start: text will not be drawn");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

std::vector<Font*>& DirtyFonts() {
  static std::vector<Font*> fonts;
  return fonts;
}

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
}  // namespace

Font::~Font() {
  // The shared list holds raw pointers, so a font must leave it before it dies or FlushAtlases
  // would follow a dangling one.
  std::erase(DirtyFonts(), this);
  if (face_) FT_Done_Face(face_);
}

// Returns a font object even on failure. Its face stays null, which makes the metrics 0 and the
// glyph lookups null.
std::shared_ptr<Font> Font::Load(const std::string& path) {
  auto font = std::shared_ptr<Font>(new Font());
  font->name = path;
  FT_Face face = nullptr;
  if (!Library() || FT_New_Face(Library(), path.c_str(), 0, &face) != 0) {
    Log::Error("Font \"" + path + "\" could not be loaded; its text stays empty");
    return font;
  }
  font->face_ = face;
  return font;
}

const std::shared_ptr<Font>& Font::Default() {
  static std::shared_ptr<Font> f = Load(std::string(kFontFolder) + "DejaVuSans.ttf");
  return f;
}

const std::shared_ptr<Font>& Font::DefaultBold() {
  static std::shared_ptr<Font> f = Load(std::string(kFontFolder) + "DejaVuSans-Bold.ttf");
  return f;
}

bool Font::HasGlyph(char32_t c) const { return face_ && FT_Get_Char_Index(face_, c) != 0; }

bool Font::SetSize(int px) {
  if (!face_) return false;
  // Skips the FreeType call when the face already has this size, which is the usual case while one
  // text is measured.
  if (px == currentSize_) return true;
  if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(px)) != 0) return false;
  currentSize_ = px;
  return true;
}

float Font::Ascender(int px) {
  px = std::clamp(px, 1, kMaxPixelSize);
  // FreeType gives these metrics in 1/64 pixel: a stored 960 is 15 pixels.
  return SetSize(px) ? static_cast<float>(face_->size->metrics.ascender) / 64.0f : 0.0f;
}

float Font::Descender(int px) {
  px = std::clamp(px, 1, kMaxPixelSize);
  return SetSize(px) ? static_cast<float>(face_->size->metrics.descender) / 64.0f : 0.0f;
}

float Font::LineHeight(int px) {
  px = std::clamp(px, 1, kMaxPixelSize);
  return SetSize(px) ? static_cast<float>(face_->size->metrics.height) / 64.0f : 0.0f;
}

const GlyphInfo* Font::Glyph(char32_t c, int px) {
  px = std::clamp(px, 1, kMaxPixelSize);
  auto key = std::make_pair(px, c);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  FT_UInt index = face_ ? FT_Get_Char_Index(face_, c) : 0;
  // Index 0 means the font lacks the character. Failures are not cached, so they are looked up
  // again next time.
  if (index == 0 || !SetSize(px) || FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) != 0) return nullptr;
  FT_GlyphSlot slot = face_->glyph;
  GlyphInfo g;
  g.advance = static_cast<float>(slot->advance.x) / 64.0f;
  g.left = static_cast<int>(slot->metrics.horiBearingX >> 6);
  g.top = static_cast<int>(slot->metrics.horiBearingY >> 6);
  // Sizes round up so that no partly covered pixel is lost: 650 / 64 is about 10.2, and (650 + 63)
  // >> 6 gives 11. The bearings above round down.
  g.width = static_cast<int>((slot->metrics.width + 63) >> 6);
  g.height = static_cast<int>((slot->metrics.height + 63) >> 6);
  return &glyphs_.emplace(key, g).first->second;
}

const GlyphInfo* Font::RasterisedGlyph(char32_t c, int px) {
  px = std::clamp(px, 1, kMaxPixelSize);
  GlyphInfo* g = const_cast<GlyphInfo*>(Glyph(c, px));
  if (!g || g->rasterised) return g;
  FT_UInt index = FT_Get_Char_Index(face_, c);
  if (!SetSize(px) || FT_Load_Glyph(face_, index, FT_LOAD_RENDER) != 0) return g;
  const FT_Bitmap& bm = face_->glyph->bitmap;
  // The rendered bitmap's own offsets and size replace the estimates from measuring, since they
  // must match the pixels copied into the atlas.
  g->left = face_->glyph->bitmap_left;
  g->top = face_->glyph->bitmap_top;
  g->width = static_cast<int>(bm.width);
  g->height = static_cast<int>(bm.rows);
  if (!Place(*g, bm.buffer, bm.pitch)) {
    // The atlas is full: start it again; glyphs drawn before are redrawn on demand.
    ClearAtlas();
    if (!Place(*g, bm.buffer, bm.pitch)) return g;
  }
  g->rasterised = true;
  return g;
}

bool Font::Place(GlyphInfo& g, const uint8_t* pixels, int pitch) {
  atlas();
  // The 2 accounts for a one-pixel border on both sides. Without this check an oversized glyph
  // would fail to fit even in a cleared atlas.
  if (g.width + 2 > kAtlasSize || g.height + 2 > kAtlasSize) {
    g.atlasRect = {0, 0, 0, 0};
    return true;  // larger than any atlas: drawn as nothing
  }
  // Glyphs fill rows from left to right. When one does not fit, the pen starts a new row above the
  // tallest glyph of the current one, with a pixel between to keep neighbours from bleeding in
  // under filtering.
  if (penX_ + g.width + 1 > kAtlasSize) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + g.height + 1 > kAtlasSize) return false;
  // Atlas rows are bottom first; the bitmap's top row goes highest.
  std::vector<Color32> block(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      // Rows are stepped by the pitch, which can differ from the width when the bitmap's rows are
      // padded.
      uint8_t a = pixels[static_cast<ptrdiff_t>(y) * pitch + x];
      block[static_cast<size_t>((g.height - 1 - y) * g.width + x)] = Color32(255, 255, 255, a);
    }
  g.atlasRect = {penX_, penY_, g.width, g.height};
  if (g.width > 0 && g.height > 0) atlas_->SetPixels32(g.atlasRect, block);
  penX_ += g.width + 1;
  rowHeight_ = std::max(rowHeight_, g.height);
  // The flag keeps a font from entering the list twice before the next flush.
  if (!atlasDirty_) DirtyFonts().push_back(this);
  atlasDirty_ = true;
  return true;
}

void Font::ClearAtlas() {
  // Measurements stay valid and remain cached; only the drawn state is dropped, so each glyph is
  // placed again when next asked for.
  for (auto& [key, g] : glyphs_) g.rasterised = false;
  penX_ = penY_ = 1;
  rowHeight_ = 0;
  // Empty texels are white with zero alpha, so bilinear filtering at a glyph's edge fades its
  // opacity without darkening its colour.
  std::vector<Color32> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize, Color32(255, 255, 255, 0));
  if (atlas_) atlas_->SetPixels32(clear);
}

const std::shared_ptr<Texture2D>& Font::atlas() {
  if (!atlas_) {
    auto t = Texture2D::Create(kAtlasSize, kAtlasSize);
    if (t) {
      atlas_ = t.value();
      atlas_->SetFilterMode(FilterMode::Bilinear);
      ClearAtlas();
    }
  }
  return atlas_;
}

// Applies each changed atlas once, however many glyphs were added since the last flush.
void Font::FlushAtlases() {
  for (Font* f : DirtyFonts()) {
    if (f->atlas_) f->atlas_->Apply(false);
    f->atlasDirty_ = false;
  }
  DirtyFonts().clear();
}

}  // namespace engine
