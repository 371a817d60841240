#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

enum class FontStyle { Normal, Bold };

// A text label in its rectangle (see TextLayout for wrapping and truncation, RichText
// for the tags). Text the player typed should switch supportRichText off, so what they
// typed shows exactly as typed.
class Text : public Graphic, public ILayoutElement {
 public:
  static constexpr const char* kTypeName = "Text";
  std::string text;
  std::shared_ptr<Font> font;  // null: DejaVu Sans
  float fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1.0f;
  float characterSpacing = 0.0f;
  bool supportRichText = true;

  bool HasGlyph(char32_t c) const;
  // The layout in the current rectangle (cached until something changes).
  const TextLayout& layout() const;
  TextSettings settings() const;
  // Lines the text needed and how many of them show.
  int lineCount() const { return layout().lineCount; }

  std::shared_ptr<Texture> mainTexture() const override;
  void PopulatePieces(UiPieces& pieces, float groupAlpha) const override;
  void PopulateMesh(UiMesh& mesh, float groupAlpha) const override;
  void SetNativeSize() override;

  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  const TextLayout& Cached(Vec2 box, bool unbounded) const;
  struct Cache {
    std::string text;
    TextSettings settings;
    Vec2 box;
    bool valid = false;
    TextLayout layout;
  };
  mutable Cache fitted_, unbounded_;
};

}  // namespace engine
