#include "app/lavira/node/draw/Draw.h"

#include <algorithm>
#include <cmath>

#include "app/lavira/node/draw/DrawPen.h"
#include "app/lavira/node/draw/DrawPopup.h"
#include "engine/assets.h"
#include "engine/engine.h"
#include "zk/datadir.h"
#include "zk/globals.h"

namespace lavira {

Draw::Ptr Draw::create(const Params& p) {
  auto d = std::make_shared<Draw>(p);
  eng::engine().guard([&] { d->onRender(); });
  return d;
}

Draw::Draw(const Params& p) : _layer(p.layer), _inComingIndex(p.inComingIndex) {
  setName(TAG);
  if (p.popup) popup_ = p.popup->weak_from_this();
}

std::string Draw::drawingPath(int n) {
  return zk::PH.combine(zk::CAMERA_PHOTO_PATH(), "/drawBoard/", std::to_string(n) + ".png");
}

eng::ImagePtr Draw::loadStored(int n) const {
  const std::string path = drawingPath(n);
  std::string error;
  const std::optional<std::string> bytes = zk::readWholeFile(path, &error);
  if (!bytes) {
    eng::engine().reportError("Draw: the stored drawing " + path + " cannot be read" +
                              (error.empty() ? " (missing)" : ": " + error) + "; the board starts blank");
    return nullptr;
  }
  eng::ImagePtr img = eng::Image::decode(bytes->data(), bytes->size(), &error);
  if (!img) {
    // Kept aside, so that closing the board does not write over what may still be saved.
    zk::setAside(path, "the stored drawing does not decode (" + error + "); the board starts blank");
    return nullptr;
  }
  // A drawing kept from a denser screen is the board's size at whole pixels per point; anything
  // else is taken at a pixel a point.
  const eng::Size board = eng::assets().picture(kBoard)->pointSize();
  const int w = static_cast<int>(board.width), h = static_cast<int>(board.height);
  if (w > 0 && h > 0 && img->width() % w == 0 && img->width() / w >= 1 && img->height() == h * (img->width() / w))
    img->setScale(static_cast<float>(img->width() / w));
  return img;
}

void Draw::onRender() {
  const eng::ImagePtr board = eng::assets().picture(kBoard);
  const eng::Size size = board->pointSize();
  setContentSize(size);
  const eng::Vec2 centre{size.width / 2, size.height / 2};

  _under = eng::Sprite::create(board);
  _under->setName("under");
  _under->setColor(kUnderTint);
  _under->setPosition(centre);
  addChild(_under, 0);

  // The ink is kept at the screen's density, so strokes stay sharp on a dense screen.
  _render = eng::RenderTexture::create(
      eng::Size{static_cast<float>(static_cast<int>(size.width)), static_cast<float>(static_cast<int>(size.height))},
      eng::assets().contentScale());
  _render->setName("render");
  _render->setPosition(centre);
  addChild(_render, 1);

  // The blank board at the surface's density is what ink() and cleared() compare with.
  auto blank = eng::Sprite::create(board);
  blank->setPosition(centre);
  _render->visit(*blank);
  blank_ = _render->newImage();

  eng::ImagePtr start;
  if (_inComingIndex) start = loadStored(*_inComingIndex);
  if (start) {
    startedFrom_ = _inComingIndex;
    _render->clear();
    auto fill = eng::Sprite::create(start);
    // Drawn at the surface's centre: a drawing of another size lands centred.
    fill->setPosition(centre);
    _render->visit(*fill);
  }
}

eng::Vec2 Draw::texturePoint(eng::Vec2 world) const {
  // The surface is centred on the board, so its own space is the point relative to its centre
  // plus half its size: origin at the lower left, y up.
  if (!_render) return convertToNodeSpace(world);
  return _render->convertToNodeSpace(world);
}

eng::Sprite* Draw::stampSprite(const std::string& path) {
  auto& s = stamps_[path];
  if (!s) s = eng::Sprite::create(path);
  return s.get();
}

int Draw::draw(eng::Vec2 start, eng::Vec2 end, std::optional<eng::Color3B> color, const std::string& stamp,
               float scale) {
  if (!surfaceAlive()) return 0;
  eng::Sprite* brush = stampSprite(stamp.empty() ? std::string(kStroke) : stamp);
  brush->setScale(scale);
  const eng::Vec2 delta = end - start;
  const float d = delta.length();
  int made = 0;
  _render->begin();
  // A stroke of length 0 is one stamp at its start point (the row's step divides by d).
  for (int k = 0;; ++k) {
    const float i = kStep * static_cast<float>(k);
    if (k > 0 && i > d + 1e-3f) break;
    const eng::Vec2 p = d > 0 ? start + delta * (std::min(i, d) / d) : start;
    brush->setPosition(texturePoint(p));
    if (color) _render->stamp(*brush, *color);
    else _render->erase(*brush);
    ++made;
    if (d <= 0) break;
  }
  _render->end();
  ++strokes_;
  if (!color) ++erases_;
  return made;
}

bool Draw::creatImg(const std::string& path, eng::Vec2 world) {
  if (!surfaceAlive()) return false;
  auto picture = eng::Sprite::create(path);
  picture->setPosition(texturePoint(world));
  _render->begin();
  _render->visit(*picture);
  _render->end();
  ++pictures_;
  return true;
}

DrawPen* Draw::livePen() const {
  auto* popup = dynamic_cast<DrawPopup*>(popup_.lock().get());
  return popup ? popup->livePen() : nullptr;
}

bool Draw::isTouchOn(eng::Vec2 world) const {
  auto* popup = dynamic_cast<DrawPopup*>(popup_.lock().get());
  return popup && popup->isOpen() && SpriteTouch::isTouchOn(world);
}

bool Draw::onTouchBegan(float x, float y, eng::Touch& touch) {
  DrawPen* pen = livePen();
  return pen && pen->onTouchBegan(x, y, touch);
}

void Draw::onTouchMoved(float x, float y, eng::Touch& touch) {
  if (DrawPen* pen = livePen()) pen->onTouchMoved(x, y, touch);
}

void Draw::onTouchEnded(float x, float y, eng::Touch& touch) {
  if (DrawPen* pen = livePen()) pen->onTouchEnded(x, y, touch);
}

namespace {
// Shares of the pixels of `now` that differ from `blank`, and that are less opaque.
std::pair<double, double> compare(const eng::Image& now, const eng::Image& blank) {
  const int w = std::min(now.width(), blank.width()), h = std::min(now.height(), blank.height());
  const double total = static_cast<double>(now.width()) * now.height();
  if (total <= 0) return {0, 0};
  long differ = 0, clearer = 0;
  for (int y = 0; y < now.height(); ++y) {
    const uint8_t* a = now.row(y);
    const uint8_t* b = y < h ? blank.row(y) : nullptr;
    for (int x = 0; x < now.width(); ++x, a += 4) {
      if (!b || x >= w) {
        differ += a[3] != 0;
        continue;
      }
      const uint8_t* q = b + x * 4;
      if (a[0] != q[0] || a[1] != q[1] || a[2] != q[2] || a[3] != q[3]) ++differ;
      if (a[3] < q[3]) ++clearer;
    }
  }
  return {differ / total, clearer / total};
}
}  // namespace

double Draw::ink() const {
  if (!_render || !_render->image() || !blank_) return 0;
  return compare(*_render->image(), *blank_).first;
}

double Draw::cleared() const {
  if (!_render || !_render->image() || !blank_) return 0;
  return compare(*_render->image(), *blank_).second;
}

}  // namespace lavira
