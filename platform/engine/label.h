// Text as a node, rendered with SDL_ttf in the program's typeface (engine/font.h). The glyphs
// are rendered white into an Image whenever the text, size, wrap width or alignment change;
// the text colour is applied as a tint when drawing, so a colour change costs nothing. Centred
// on its position by default (anchor 0.5, 0.5).
#pragma once

#include <memory>
#include <string>

#include "engine/image.h"
#include "engine/node.h"

namespace eng {

enum class TextAlign { Left, Center, Right };

class Label : public Node {
 public:
  using Ptr = std::shared_ptr<Label>;

  Label();
  static Ptr create(const std::string& text, int fontSize, Color3B color = {255, 255, 255});

  Label& setString(const std::string& text);
  const std::string& string() const { return text_; }
  Label& setFontSize(int pointSize);
  int fontSize() const { return size_; }
  Label& setTextColor(Color3B c) { textColor_ = c; return *this; }
  Color3B textColor() const { return textColor_; }
  // Lines longer than this many points wrap at spaces; 0 breaks only at '\n'.
  Label& setMaxLineWidth(float w);
  Label& setAlignment(TextAlign a);

  // The rendered glyphs (white, premultiplied); null for empty text or without a font.
  const ImagePtr& image() const { return image_; }

  void draw(Renderer& renderer, const Affine& world, const Tint& tint) override;

 private:
  void rebuild();

  std::string text_;
  int size_ = 24;
  float maxWidth_ = 0;
  TextAlign align_ = TextAlign::Center;
  Color3B textColor_;
  ImagePtr image_;
};

}  // namespace eng
