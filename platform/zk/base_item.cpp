/*
 * Follows one finger on a bar cell from press to release and decides once whether it scrolls the
 * bar or drags the option out. Press records the start point and scroll offset, the first long
 * enough move makes the choice, and later moves go to the hook or the bar. A dragged option's
 * picture is hidden in the cell until appear() shows it again, either at release or after
 * fallDown() has flown the dragged node home.
 */
#include "zk/base_item.h"

#include <cmath>

#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/base_scrollview.h"
#include "zk/globals.h"

namespace zk {

BaseItem::BaseItem(const Params& p)
    : SpriteTouch(p.imgName), _image(p.image), _id(p.id), _barId(p.barId), _offsetP(p.offsetP) {
  // Popup and layer are held weakly, so a cell does not keep them alive; layer() falls through to
  // the next choice when one is gone.
  if (p.popup) popup_ = p.popup->weak_from_this();
  if (p.layer) layer_ = p.layer->weak_from_this();
}

eng::Node* BaseItem::layer() const {
  if (auto l = layer_.lock()) return l.get();
  if (auto p = popup_.lock()) return p.get();
  return eng::engine().runningScene().get();
}

BaseScrollview* BaseItem::bar() const {
  for (eng::Node* n = parent(); n; n = n->parent())
    if (auto* b = dynamic_cast<BaseScrollview*>(n)) return b;
  return nullptr;
}

bool BaseItem::isTouchOn(eng::Vec2 world) const {
  const BaseScrollview* b = bar();
  return b && b->takesTouches() && b->inWindow(world) && SpriteTouch::isTouchOn(world);
}

bool BaseItem::onTouchBegan(float x, float y, eng::Touch& touch) {
  if (finger_ >= 0) return false;  // one finger per cell
  finger_ = touch.id;
  start_ = {x, y};
  decided_ = false;
  _isMoveUi = false;
  _isMoveBar = false;
  if (auto* b = bar()) scrollAtStart_ = b->scrollOffset();
  beganEven(x, y);
  return true;
}

void BaseItem::onTouchMoved(float x, float y, eng::Touch& touch) {
  if (touch.id != finger_) return;
  const eng::Vec2 p{x, y};
  if (!decided_) {
    const eng::Vec2 d = p - start_;
    // A move of (6, 7) is 9.2 points long and still waits. (8, 7) is 10.6 and drags out, (7, 8)
    // scrolls, and a tie scrolls too.
    if (d.length() < kDecideDistance) return;
    decided_ = true;
    // The bar stands upright: across it is sideways.
    if (std::abs(d.x) > std::abs(d.y)) {
      eng::Node* l = layer();
      eng::Node::Ptr node = l ? createMoveNode(x, y) : nullptr;
      // With no node the touch is already decided, so the rest of it neither drags nor scrolls,
      // and its release is not a tap.
      if (!node) return;
      // The cell moves it: its own touch handling stays off.
      if (auto* st = dynamic_cast<SpriteTouch*>(node.get())) st->unbindTouch();
      // A node that createMoveNode has already put in a tree keeps its parent and position.
      if (!node->parent()) {
        l->addChild(node, kMoveZ);
        node->setPosition(l->convertToNodeSpace(p));
      }
      // A node at (100, 50) grabbed at (90, 45) gets the offset (10, 5). followFinger adds it
      // back, so the node does not jump to the finger.
      _offset = node->position() - node->parent()->convertToNodeSpace(p);
      _move = node;
      _isMoveUi = true;
      if (_content) _content->setVisible(false);
    } else {
      _isMoveBar = true;
    }
  }
  if (_isMoveUi) {
    movedEven(x, y);
  } else if (_isMoveBar) {
    if (auto* b = bar()) b->setScrollOffset(scrollAtStart_ + (y - start_.y) * b->worldScaleY());
  }
}

void BaseItem::onTouchEnded(float x, float y, eng::Touch& touch) {
  if (touch.id != finger_) return;
  auto keep = shared_from_this();  // a handler may take the cell out of its bar
  finger_ = -1;
  const bool tap = !decided_;
  if (_isMoveUi) endedEven(x, y);
  endedEvenAll(x, y);
  if (tap) playClickSound();
  _isTouch = false;
  // After a refused drop the option must stay hidden while its node flies back; the action in
  // fallDown shows it on landing.
  if (_isMoveUi && _needAppear && !fallingBack_) appear();
}

void BaseItem::followFinger(float x, float y) {
  if (!alive(_move)) return;
  _move->setPosition(_move->parent()->convertToNodeSpace({x, y}) + _offset);
  si::Tool.limitRectMove(_move.get());
}

void BaseItem::fallDown() {
  // Clearing `_move` first stops followFinger from moving a node that is flying home. Its parent
  // keeps it alive until the remove step.
  eng::Node::Ptr node = std::move(_move);
  _move = nullptr;
  if (!alive(node)) {
    if (_needAppear) appear();
    return;
  }
  const eng::Vec2 home = _content ? _content->worldPosition() : worldCentre();
  const eng::Vec2 target = node->parent()->convertToNodeSpace(home);
  const float scale = _content ? _content->_size : 1;
  fallingBack_ = true;
  // The cell may be destroyed during the flight. The weak pointer then skips the callback's work,
  // and the node still removes itself.
  std::weak_ptr<eng::Node> weak = weak_from_this();
  node->stopAllActions();
  node->line({eng::A.union_({{"moveTo", kFallSeconds, target}, {"scaleTo", kFallSeconds, scale}}),
              {"fn", [weak] {
                 auto self = std::dynamic_pointer_cast<BaseItem>(weak.lock());
                 if (!self) return;
                 self->fallingBack_ = false;
                 if (self->_needAppear) self->appear();
               }},
              {"remove"}});
}

void BaseItem::appear() {
  // An option already on show is left alone, so a second call does not replay the growth from
  // zero.
  if (!_content || _content->isVisible()) return;
  _content->setVisible(true);
  _content->stopAllActions();
  _content->setScale(0);
  _content->line({{"scaleTo", kAppearSeconds, _content->_size}});
}

void BaseItem::removeSelf() {
  if (auto* b = bar()) b->removeItem(this);
  else removeFromParent();
}

}  // namespace zk
