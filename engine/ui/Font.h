#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/base/Rect.h"
#include "engine/object/Object.h"

struct FT_FaceRec_;

namespace engine {

class Texture2D;

// One glyph at one pixel size: pen advance, the bitmap's offset from the pen on the
// baseline (y up), its size and, once drawn, where it sits in the atlas.
struct GlyphInfo {
  float advance = 0;
  int left = 0, top = 0, width = 0, height = 0;
  RectInt atlasRect;
  bool rasterised = false;
};

// A FreeType face with a glyph atlas. Glyph metrics come first (for layout, no drawing
// needed); bitmaps are drawn into the atlas texture on first use. A font that could not
// be loaded has no glyphs and lays out nothing.
class Font : public Object {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr int kMaxPixelSize = 512;

  ~Font() override;
  static std::shared_ptr<Font> Load(const std::string& path);
  // DejaVu Sans and its bold, from the system's font folder.
  static const std::shared_ptr<Font>& Default();
  static const std::shared_ptr<Font>& DefaultBold();

  bool loaded() const { return face_ != nullptr; }
  bool HasGlyph(char32_t c) const;
  // Metrics at a pixel size (clamped to 1..kMaxPixelSize); null for a missing glyph.
  const GlyphInfo* Glyph(char32_t c, int pixelSize);
  // Metrics with the bitmap placed in the atlas.
  const GlyphInfo* RasterisedGlyph(char32_t c, int pixelSize);
  float Ascender(int pixelSize);
  float Descender(int pixelSize);  // negative: below the baseline
  float LineHeight(int pixelSize);
  const std::shared_ptr<Texture2D>& atlas();
  // Uploads the glyphs drawn into any font's atlas since the last call; drawing calls
  // it once a frame, so many new glyphs cost one upload.
  static void FlushAtlases();

 private:
  Font() = default;
  bool SetSize(int pixelSize);
  bool Place(GlyphInfo& g, const uint8_t* pixels, int pitch);
  void ClearAtlas();

  FT_FaceRec_* face_ = nullptr;
  int currentSize_ = 0;
  std::map<std::pair<int, char32_t>, GlyphInfo> glyphs_;
  std::shared_ptr<Texture2D> atlas_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool atlasDirty_ = false;
};

}  // namespace engine
