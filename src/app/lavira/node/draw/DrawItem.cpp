/*
 * Turns a drag on a bar cell into a live pen stroke or a carried picture. createMoveNode makes the
 * node, movedEven keeps it under the finger and feeds a pen, and endedEven offers it to the
 * popup's uiEvent, whose answer decides who keeps `_move`. A tap goes through the same handler
 * with a null node.
 */
#include "app/lavira/node/draw/DrawItem.h"

#include "zk/sound.h"

namespace lavira {

void DrawItem::createContent() {
  _content = std::make_shared<zk::BarPicture>();
  _content->setPicture(_image);
  _content->_size = _barId == 2 ? 0.9f : 1;
  _content->setScale(_content->_size);
  const eng::Vec2 off = _barId == 1 ? eng::Vec2{20, 0} : _offsetP;
  _content->setPosition(eng::Vec2{contentSize().width / 2, contentSize().height / 2} + off);
  addChild(_content, 1);
}

void DrawItem::beganEven(float, float) {
  _isTouch = true;
  display(kTouchedGrid);
}

eng::Node::Ptr DrawItem::createMoveNode(float, float) {
  MoveNodeParams p{_barId, _id, optionPopup(), layer()};
  if (_barId == 1) {
    firstMove_ = true;
    return makeMoveNode("DrawPen", p);
  }
  auto node = makeMoveNode("DrawMove", p);
  if (node) node->setScale(1.1f);
  return node;
}

void DrawItem::movedEven(float x, float y) {
  if (!_canMove) return;
  followFinger(x, y);
  if (_barId != 1) return;
  if (auto* pen = dynamic_cast<PenStroke*>(_move.get())) {
    // The pen's last point is set to the finger first, so the opening stretch has length 0 and
    // leaves one stamp, not a line from an old point.
    if (firstMove_) pen->_touchPos = {x, y};
    firstMove_ = false;
    pen->onTouchMoved(x, y);
  }
}

void DrawItem::endedEven(float, float) {
  OptionBarPopup* popup = optionPopup();
  // A missing popup or an empty answer counts as refused.
  const bool taken = (popup ? popup->uiEvent(_barId, _id, _move) : std::nullopt).value_or(false);
  if (!taken && _barId != 1) {
    zk::soundEffect.playEffect(kRefusedSound);
    fallDown();
  }
  // Taken, a picture is the popup's now; a pen stays the popup's current pen and the cell's.
  if (taken && _barId != 1) _move = nullptr;
  if (popup) popup->updateTouchItem(_barId, _id);
  // Refused: what the fall-back left with the cell goes (a refused pen silently).
  if (!taken) {
    if (alive(_move)) _move->removeFromParent();
    _move = nullptr;
  }
}

void DrawItem::endedEvenAll(float, float) {
  OptionBarPopup* popup = optionPopup();
  if (_isMoveUi || !popup || !popup->_canTouch) return;
  popup->uiEvent(_barId, _id, nullptr);
  popup->updateTouchItem(_barId, _id);
}

}  // namespace lavira
