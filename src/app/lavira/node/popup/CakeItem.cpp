/*
 * Runs one cell of the cake popup's bars from touch to release. A drag makes a CakeMove through
 * the move node factory, and letting go passes it to the popup's uiEvent, whose answer decides who
 * keeps the node; a tap sends the same event without a node. On the cream bar a timer also watches
 * the finger and asks the cake to pipe once the bag rests, and the cake's callback unlocks the
 * cell again.
 */
#include "app/lavira/node/popup/CakeItem.h"

#include <array>

#include "zk/sound.h"

namespace lavira {

namespace {
constexpr std::array<float, 6> kDecorationScale{0.45f, 0.45f, 0.8f, 0.7f, 0.7f, 0.7f};
}

void CakeItem::createContent() {
  float scale = 1;
  switch (_barId) {
    case 1: scale = 0.23f; break;
    case 2: scale = 0.6f; break;
    case 3: scale = 0.5f; break;
    case 4:
      // Ids start at 1 and the table at 0, so id 3 reads entry 2, which is 0.8. An id outside 1 to
      // 6 keeps scale 1.
      if (_id >= 1 && _id <= static_cast<int>(kDecorationScale.size())) scale = kDecorationScale[_id - 1];
      break;
    default: break;
  }
  _content = std::make_shared<zk::BarPicture>();
  _content->setPicture(_image);
  _content->_size = scale;
  _content->setScale(scale);
  const eng::Vec2 off = (_barId == 2 || _barId == 3) ? eng::Vec2{2, 0} : _offsetP;
  _content->setPosition(eng::Vec2{contentSize().width / 2, contentSize().height / 2} + off);
  addChild(_content, 1);
}

std::shared_ptr<CakeCream> CakeItem::cake() const {
  OptionBarPopup* popup = optionPopup();
  if (!popup) return nullptr;
  auto node = popup->_cake.lock();
  // Shares ownership of the popup's node but points at its CakeCream side. If the cast fails the
  // stored pointer is null, so the callers' null tests still hold.
  return std::shared_ptr<CakeCream>(node, dynamic_cast<CakeCream*>(node.get()));
}

void CakeItem::beganEven(float x, float y) {
  if (_barId == kCreamBar) {
    if (!_isWork) {
      _touchP = {x, y};
      _moveDis = 0;
      startDwell();
    }
    if (auto c = cake()) c->creamStartShow();
  }
  _canMove = true;
  _isTouch = true;
  display(kTouchedGrid);
}

eng::Node::Ptr CakeItem::createMoveNode(float, float) {
  zk::soundEffect.playEffect(kMadeSound);
  auto node = makeMoveNode("CakeMove", {_barId, _id, optionPopup(), layer()});
  if (node) node->setScale(1.1f);
  return node;
}

void CakeItem::movedEven(float x, float y) {
  if (!_canMove) return;
  followFinger(x, y);
  if (_barId != kCreamBar || _isWork) return;
  // Adds up the path, not the distance from the start: two moves of 3 points make 6, pass the
  // limit of 5 and restart the wait, even if the finger came back.
  _moveDis += _touchP.distance({x, y});
  _touchP = {x, y};
  if (_moveDis > kDwellTravel) {
    _moveDis = 0;
    stopDwell();
    startDwell();
  }
}

void CakeItem::startDwell() {
  if (dwell_.isActive()) return;
  // The timer goes with the cell (owner) and holds it weakly.
  std::weak_ptr<eng::Node> weak = weak_from_this();
  dwell_ = eng::engine().schedule(
      kDwellSeconds,
      [weak] {
        if (auto self = std::static_pointer_cast<CakeItem>(weak.lock())) self->dwellCheck();
      },
      this);
}

void CakeItem::dwellCheck() {
  // Cleared first, because startDwell does nothing while the handle is active.
  dwell_ = {};
  if (!alive(_move)) {
    startDwell();  // no bag yet: wait another round
    return;
  }
  auto c = cake();
  if (!c) return;
  std::weak_ptr<eng::Node> weakSelf = weak_from_this(), weakBag = _move;
  // May run after the finger has let go, so following is unlocked first, while the hints blink
  // again only if the finger still holds a live bag.
  auto done = [weakSelf, weakBag] {
    auto self = std::static_pointer_cast<CakeItem>(weakSelf.lock());
    if (!self) return;
    self->_canMove = true;
    auto bag = weakBag.lock();
    if (!self->_isTouch || !alive(bag)) return;
    if (auto* b = dynamic_cast<CreamBag*>(bag.get())) b->removeCreamParticle();
    if (auto cake = self->cake()) cake->creamStartShow();
  };
  if (c->judgeCream(_move, done)) {
    if (auto* b = dynamic_cast<CreamBag*>(_move.get())) b->loadCreamParticle();
    // Set after judgeCream returns, so the cake must call done later, not from inside it, or the
    // cell would stay locked.
    _canMove = false;
  }
}

void CakeItem::endedEven(float, float) {
  OptionBarPopup* popup = optionPopup();
  // No popup, or no answer for this bar, counts as refused.
  const bool taken = (popup ? popup->uiEvent(_barId, _id, _move) : std::nullopt).value_or(false);
  if (!taken) {
    zk::soundEffect.playEffect(kRefusedSound);
    fallDown();
  } else if (_barId != 1) {
    _move = nullptr;  // the popup's now
  }
  if (popup) popup->updateTouchItem(_barId);
  // Refused, or the shape option once the shape has changed.
  if (alive(_move)) _move->removeFromParent();
  _move = nullptr;
}

void CakeItem::endedEvenAll(float, float) {
  if (_barId == kCreamBar)
    if (auto c = cake()) c->creamStopShow();
  OptionBarPopup* popup = optionPopup();
  if (_isMoveUi || !popup || !popup->_canTouch) return;
  if (!_isMoveBar) popup->uiEvent(_barId, _id, nullptr);
  popup->updateTouchItem(_barId);
}

}  // namespace lavira
