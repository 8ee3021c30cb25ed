/*
 * Turns a picture, or a rectangle of it, into quads for the renderer and tells which alpha lies
 * under a point. setPicture looks a path up and ends in setImage, which settles the source
 * rectangle and, unless the node keeps its size, the content size. Drawing and hit testing both
 * work from those two, so a change to flips, wrapping or the y direction in one needs its
 * counterpart in the other. Node space has y upwards while picture rows run downwards, hence the
 * turning over of y in both.
 */
#include "engine/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/assets.h"

namespace eng {

namespace {
// Remainder in 0..m-1 for negative v too, where % alone keeps the sign: posMod(-3, 8) is (-3 + 8)
// % 8 = 5. A modulus of zero or less gives 0 instead of dividing.
int posMod(int v, int m) { return m > 0 ? ((v % m) + m) % m : 0; }
}  // namespace

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::Ptr Sprite::create() { return std::make_shared<Sprite>(); }

Sprite::Ptr Sprite::create(const std::string& path) {
  auto s = create();
  s->setPicture(path);
  return s;
}

Sprite::Ptr Sprite::create(ImagePtr image) {
  auto s = create();
  s->setImage(std::move(image));
  return s;
}

Sprite::Ptr Sprite::create(ImagePtr image, const PixelRect& source) {
  auto s = create();
  s->setImage(std::move(image), source);
  return s;
}

bool Sprite::setPicture(const std::string& path) {
  if (path.empty()) return false;
  ImagePtr img = assets().picture(path);
  if (!img) return false;
  setImage(std::move(img));
  // setImage has just cleared the path and the flag, so they can only be recorded after it.
  if (image_->cacheName() == path) pathIsImageName_ = true;
  else path_ = path;
  return true;
}

void Sprite::setImage(ImagePtr image) {
  // Measured before the move below, which leaves image null.
  PixelRect whole = image ? PixelRect::of(*image) : PixelRect{};
  setImage(std::move(image), whole);
}

void Sprite::setImage(ImagePtr image, const PixelRect& source) {
  image_ = std::move(image);
  path_.clear();
  pathIsImageName_ = false;
  if (!image_) {
    source_ = {};
    if (!keepSizeOnNewPicture_) setContentSize({0, 0});
    return;
  }
  // The source rectangle stays inside the picture.
  int x0 = std::clamp(source.x, 0, image_->width()), y0 = std::clamp(source.y, 0, image_->height());
  // The far edges are clamped from the near ones, so the size is never negative. In a picture 100
  // wide, x = 90 with width 20 becomes 90..100, and x = -5 with width 20 becomes 0..15.
  int x1 = std::clamp(source.x + source.width, x0, image_->width());
  int y1 = std::clamp(source.y + source.height, y0, image_->height());
  source_ = {x0, y0, x1 - x0, y1 - y0};
  // In points: a picture rasterised for a denser screen keeps its size.
  if (!keepSizeOnNewPicture_) setContentSize({float(source_.width) / image_->scale(), float(source_.height) / image_->scale()});
}

void Sprite::draw(Renderer& renderer, const Affine& world, const Tint& tint) {
  if (!image_ || source_.empty()) return;
  Size s = contentSize();
  renderer.drawImage(*image_, source_, world, {0, 0, s.width, s.height}, tint, blend_, flipX(), flipY());
}

bool Sprite::isTransparentAt(Vec2 world) const { return alphaAtLocal(convertToNodeSpace(world)) == 0; }

uint8_t Sprite::alphaAtLocal(Vec2 p) const {
  Size s = contentSize();
  // The negated test also turns NaN away, and a box of zero size fails it, so the divisions below
  // never see zero.
  if (!image_ || source_.empty() || !(p.x >= 0 && p.y >= 0 && p.x < s.width && p.y < s.height)) return 0;
  float fx = p.x / s.width, fy = p.y / s.height;  // fy measured from the bottom edge
  if (flipX()) fx = 1 - fx;
  if (!flipY()) fy = 1 - fy;  // picture rows run from the top
  // A mirrored coordinate can be exactly 1 (p.x = 0 with flipX), which would land one past the
  // last column; the clamp brings it back.
  int px = source_.x + std::clamp(int(std::floor(fx * source_.width)), 0, source_.width - 1);
  int py = source_.y + std::clamp(int(std::floor(fy * source_.height)), 0, source_.height - 1);
  return image_->alphaAt(px, py);
}

// ---------------------------------------------------------------------------------------------

TiledSprite::TiledSprite() { keepSizeOnNewPicture_ = true; }

TiledSprite::Ptr TiledSprite::create(const std::string& path, Size size, Vec2 tileOrigin) {
  auto t = std::make_shared<TiledSprite>();
  t->setPicture(path);
  t->setContentSize(size);
  t->setTileOrigin(tileOrigin);
  return t;
}

TiledSprite::Ptr TiledSprite::create(ImagePtr image, Size size, Vec2 tileOrigin) {
  auto t = std::make_shared<TiledSprite>();
  t->setImage(std::move(image));
  t->setContentSize(size);
  t->setTileOrigin(tileOrigin);
  return t;
}

void TiledSprite::draw(Renderer& renderer, const Affine& world, const Tint& tint) {
  const ImagePtr& img = image();
  const PixelRect& src = sourceRect();
  Size s = contentSize();
  if (!img || src.empty() || s.width <= 0 || s.height <= 0) return;
  // Tiles are laid out in points: a picture made for a denser screen covers the same area.
  const float k = img->scale();
  const int pw = src.width, ph = src.height;
  const float cw = float(pw) / k, ch = float(ph) / k;
  // A tiny tile over a large area would mean thousands of quads; none of the house's floors
  // comes close, so the area is simply capped.
  if ((s.width / cw) * (s.height / ch) > 20000.0f) return;
  // Wrapped into one tile, so the first cell starts at or before the top-left corner. With
  // 64-pixel tiles at scale 1 and origin 10, cells start at -10, 54, 118.
  const int ox = posMod(int(std::lround(tileOrigin().x * k)), pw), oy = posMod(int(std::lround(tileOrigin().y * k)), ph);
  // Cells in picture orientation: X rightwards from the left edge, Y downwards from the top.
  for (int j = 0;; ++j) {
    const float y = (float(j * ph) - float(oy)) / k;
    if (y >= s.height) break;
    float cy0 = std::max(y, 0.0f), cy1 = std::min(y + ch, s.height);
    for (int i = 0;; ++i) {
      const float x = (float(i * pw) - float(ox)) / k;
      if (x >= s.width) break;
      float cx0 = std::max(x, 0.0f), cx1 = std::min(x + cw, s.width);
      int sx = int((cx0 - x) * k), sy = int((cy0 - y) * k);
      // The source part is rounded outwards to whole pixels and is at least one pixel wide and
      // high. In the example above the first cell shows 0..54 from sx = 10, sw = 54.
      int sw = std::max(1, int(std::ceil((cx1 - x) * k)) - sx), sh = std::max(1, int(std::ceil((cy1 - y) * k)) - sy);
      Rect dst{cx0, s.height - cy1, cx1 - cx0, cy1 - cy0};
      // The renderer's flip flags only mirror inside a cell, so its place is mirrored here as
      // well: in an area 100 wide, a cell at 0..54 moves to 46..100.
      if (flipX()) dst.origin.x = s.width - dst.maxX();
      if (flipY()) dst.origin.y = s.height - dst.maxY();
      renderer.drawImage(*img, {src.x + sx, src.y + sy, sw, sh}, world, dst, tint, blendMode(), flipX(), flipY());
    }
  }
}

uint8_t TiledSprite::alphaAtLocal(Vec2 p) const {
  const ImagePtr& img = image();
  const PixelRect& src = sourceRect();
  Size s = contentSize();
  if (!img || src.empty() || !(p.x >= 0 && p.y >= 0 && p.x < s.width && p.y < s.height)) return 0;
  const float k = img->scale();
  float x = flipX() ? s.width - p.x : p.x;
  float y = flipY() ? p.y : s.height - p.y;
  int ox = int(std::lround(tileOrigin().x * k)), oy = int(std::lround(tileOrigin().y * k));
  // Inverse of the layout in draw: with 64-pixel tiles and origin 10, x = 60 gives 70 mod 64 = 6,
  // the pixel that the cell starting at 54 shows there.
  int px = src.x + posMod(int(std::floor(x * k)) + ox, src.width);
  int py = src.y + posMod(int(std::floor(y * k)) + oy, src.height);
  return img->alphaAt(px, py);
}

}  // namespace eng
