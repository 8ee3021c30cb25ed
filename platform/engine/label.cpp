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

void Label::rebuild() {
  image_.reset();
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
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text_.c_str(), SDL_Color{255, 255, 255, 255},
                                                  uint32_t(std::lround(maxWidth_)));
  SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;  // bytes R,G,B,A
  if (s) SDL_FreeSurface(s);
  if (!rgba) {
    setContentSize({0, float(TTF_FontHeight(f))});
    return;
  }
  auto img = Image::create(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch;
    uint8_t* dst = img->row(y);
    for (int x = 0; x < rgba->w; ++x, src += 4, dst += 4) {
      unsigned a = src[3];
      for (int c = 0; c < 3; ++c) dst[c] = uint8_t((src[c] * a + 127) / 255);
      dst[3] = uint8_t(a);
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  image_ = std::move(img);
  setContentSize(image_->size());
}

void Label::draw(Renderer& renderer, const Affine& world, const Tint& tint) {
  if (!image_) return;
  Size s = contentSize();
  Tint t = Tint{textColor_.r / 255.0f, textColor_.g / 255.0f, textColor_.b / 255.0f, 1} * tint;
  renderer.drawImage(*image_, PixelRect::of(*image_), world, {0, 0, s.width, s.height}, t, BlendMode::Normal,
                     flipX(), flipY());
}

}  // namespace eng
