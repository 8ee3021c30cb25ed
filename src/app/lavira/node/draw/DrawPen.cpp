/*
 * Turns finger movement into strokes on the board. Touches forwarded by the board pass a finger
 * check and move the pen, then reach the two-argument onTouchMoved, which a dragging cell calls
 * directly. That method joins the last point in `_touchPos` to the new one and calls Draw::draw,
 * so `_touchPos` must be right before each stretch.
 */
#include "app/lavira/node/draw/DrawPen.h"

#include <algorithm>
#include <array>

#include "app/lavira/node/draw/Draw.h"
#include "app/lavira/node/draw/DrawEarser.h"
#include "engine/assets.h"

namespace lavira {

namespace {
constexpr std::array<eng::Color3B, 6> kInks{{
    {220, 40, 40},   // red
    {245, 140, 20},  // orange
    {250, 215, 30},  // yellow
    {60, 170, 60},   // green
    {40, 100, 220},  // blue
    {140, 60, 190},  // purple
}};
}  // namespace

std::string DrawPen::picture(int id) { return "floor1/static/popup/draw/pen/" + std::to_string(id) + ".png"; }

// Ids count from 1: 1 gives kInks[0] and 6 gives kInks[5], while 0 or 7 gives none, which
// Draw::draw takes as erasing.
std::optional<eng::Color3B> DrawPen::inkOf(int id) {
  if (id < 1 || id > static_cast<int>(kInks.size())) return std::nullopt;
  return kInks[id - 1];
}

DrawPen::Ptr DrawPen::make(const Params& p) {
  if (p.id < 1 || p.id > kPens) return nullptr;
  if (p.id == DrawEarser::kId) return std::make_shared<DrawEarser>(p);
  return std::make_shared<DrawPen>(p);
}

DrawPen::DrawPen(const Params& p) : SpriteTouch(picture(p.id)), _id(p.id), _isEnter(p.isEnter), _layer(p.layer) {
  setName("DrawPen");
  // The board passes fingers on; the pen itself listens to none.
  unbindTouch();
  // Anchored at the middle of its left edge, so the node's position is the drawing tip and the
  // lean turns about it.
  setAnchorPoint({0, 0.5f});
  setRotation(kLean);
  if (p.popup) popup_ = p.popup->weak_from_this();
  if (p.drawBoard) board_ = p.drawBoard->weak_from_this();
}

Draw* DrawPen::board() const { return dynamic_cast<Draw*>(board_.lock().get()); }

void DrawPen::quit() {
  quitted_ = true;
  _canTouch = false;
  finger_ = -1;
  removeFromParent();
}

void DrawPen::moveTipTo(eng::Vec2 world) {
  if (parent()) setPosition(parent()->convertToNodeSpace(world));
}

bool DrawPen::onTouchBegan(float x, float y, eng::Touch& touch) {
  // One finger at a time: a second is refused until the first lifts and `finger_` returns to -1.
  if (!_canTouch || quitted_ || finger_ >= 0 || !parent()) return false;
  finger_ = touch.id;
  _touchPos = {x, y};
  moveTipTo(_touchPos);
  // Start and end are equal here, so a mere touch leaves a single dot.
  onTouchMoved(x, y);
  return true;
}

void DrawPen::onTouchMoved(float x, float y, eng::Touch& touch) {
  if (touch.id != finger_) return;
  moveTipTo({x, y});
  onTouchMoved(x, y);
}

void DrawPen::onTouchEnded(float x, float y, eng::Touch& touch) {
  if (touch.id != finger_) return;
  // A lift where the finger last was adds nothing.
  if (eng::Vec2{x, y} != _touchPos) onTouchMoved(x, y, touch);
  finger_ = -1;
}

void DrawPen::onTouchMoved(float x, float y) {
  const eng::Vec2 to{x, y};
  const eng::Vec2 from = _touchPos;
  // Stored before the early returns, so a stroke coming back onto the board starts from the latest
  // point, not where it left.
  _touchPos = to;
  Draw* b = board();
  if (!b || quitted_) return;
  // Only a stretch that comes within the brush's reach of the board draws.
  const eng::Size brush = eng::assets().pictureSize(Draw::kStroke).value_or(eng::Size{24, 24});
  // Half the brush's longer side at its scale: with the 24 x 24 fallback and the eraser's scale of
  // 3, 36 units.
  const float reach = std::max(brush.width, brush.height) * brushScale() / 2;
  const eng::Rect box = b->worldBoundingBox();
  const float minX = std::min(from.x, to.x) - reach, maxX = std::max(from.x, to.x) + reach;
  const float minY = std::min(from.y, to.y) - reach, maxY = std::max(from.y, to.y) + reach;
  if (maxX < box.minX() || minX > box.maxX() || maxY < box.minY() || minY > box.maxY()) return;
  b->draw(from, to, color(), Draw::kStroke, brushScale());
}

}  // namespace lavira
