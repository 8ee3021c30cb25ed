/*
 * Renders text to a white picture ahead of time and draws it tinted. The setters for text, size,
 * wrap width and alignment call rebuild() only when the value differs; it replaces picture and
 * content size together, and draw() just reads them.
 */
#include "engine/label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/font.h"
#include "engine/renderer.h"

namespace eng {

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

Label::Ptr Label::create(const std::string& text, int fontSize, Color3B color) {
  auto l = std::make_shared<Label>();
  l->size_ = std::clamp(fontSize, 1, 512);
  l->textColor_ = color;
  l->text_ = text;
  l->rebuild();
  return l;
}

Label& Label::setString(const std::string& text) {
  if (text != text_) {
    text_ = text;
    rebuild();
  }
  return *this;
}

Label& Label::setFontSize(int pointSize) {
  pointSize = std::clamp(pointSize, 1, 512);
  if (pointSize != size_) {
    size_ = pointSize;
    rebuild();
  }
  return *this;
}

Label& Label::setMaxLineWidth(float w) {
  // A negative width becomes 0, and so does NaN, because of the argument order.
  w = std::max(0.0f, w);
  if (w != maxWidth_) {
    maxWidth_ = w;
    rebuild();
  }
  return *this;
}

Label& Label::setAlignment(TextAlign a) {
  if (a != align_) {
    align_ = a;
    rebuild();
  }
  return *this;
}

// The old picture goes first, so each early return leaves a label that draws nothing and has zero
// width.
void Label::rebuild() {
  image_.reset();
  // Held until the end: the alignment set on the shared font must still be in force when the text
  // is rendered.
  std::lock_guard<std::recursive_mutex> lock(textLock());
  TTF_Font* f = font(size_);
  if (!f) {
    setContentSize({0, 0});
    return;
  }
  if (text_.empty()) {
    setContentSize({0, float(TTF_FontHeight(f))});
    return;
  }
  // The font is shared through the cache: set its alignment for this one rendering.
  TTF_SetFontWrappedAlign(f, align_ == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align_ == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
  // The wrap width is rounded to whole pixels, so 0.4 becomes 0 and breaks only at newlines.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text_.c_str(), SDL_Color{255, 255, 255, 255},
                                                  uint32_t(std::lround(maxWidth_)));
  auto img = s ? Image::fromSurface(s) : nullptr;
  if (s) SDL_FreeSurface(s);
  if (!img) {
    setContentSize({0, float(TTF_FontHeight(f))});
    return;
  }
  image_ = std::move(img);
  setContentSize(image_->size());
}

void Label::draw(Renderer& renderer, const Affine& world, const Tint& tint) {
  if (!image_) return;
  Size s = contentSize();
  // The glyphs are white, so multiplying by this tint gives them the text colour.
  Tint t = Tint{textColor_.r / 255.0f, textColor_.g / 255.0f, textColor_.b / 255.0f, 1} * tint;
  renderer.drawImage(*image_, PixelRect::of(*image_), world, {0, 0, s.width, s.height}, t, BlendMode::Normal,
                     flipX(), flipY());
}

}  // namespace eng
