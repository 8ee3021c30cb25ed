/*
 * Runs one of two sliding doors as a pair of states, 1 open and 2 closed, and derives both its
 * place and its slide direction from the state and its side. A tap flips the status first and then
 * starts the slide, because restingPlace and slide work from the new status. _isDoorMove is set
 * when the slide starts and cleared in its last callback, so taps in between do nothing.
 */
#include "app/lavira/node/S_sliding_door.h"

#include "app/lavira/node/Surface.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/sound.h"

namespace lavira {

S_sliding_door::S_sliding_door(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_sliding_door";
  _prePath = _myInfo ? _myInfo->params.text("prePath", kDefaultPath) : kDefaultPath;
  _right = door::readRight(*this, "S_sliding_door");
  _status = door::readStatus(*this, "S_sliding_door", door::kClosed);
  _anchor = {0.5f, 0};
  _imgName = _prePath + (_right ? "right" : "left") + "door.png";
}

eng::Vec2 S_sliding_door::restingPlace() const {
  // Open, it stands over the other compartment.
  const bool overRight = _right != (_status == door::kOpen);
  // A left door rests at 118.1 closed and 310.9 open; for a right door the two are swapped.
  return {overRight ? kRightPlace : kLeftPlace, kY};
}

void S_sliding_door::loadOther() {
  StaticNode::loadOther();
  if (!door::holderOf(*this))
    eng::engine().reportError("S_sliding_door: its parent is no wardrobe; it slides alone");
}

void S_sliding_door::tellCabinet() {
  if (auto* h = door::holderOf(*this)) h->adjustCabinetStatus();
}

void S_sliding_door::initData() {
  StaticNode::initData();
  tellCabinet();
  setPosition(restingPlace());
}

void S_sliding_door::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  if (_myInfo) _myInfo->params.set("status", _status);
}

void S_sliding_door::doorEvent() {
  if (_isDoorMove) return;
  _status = _status % 2 + 1;
  tellCabinet();  // the compartments change on the tap, before the door moves
  if (_status == door::kOpen) openDoor();
  else closeDoor();
}

void S_sliding_door::slide() {
  _isDoorMove = true;
  zk::soundEffect.playEffect(kSound);
  // Right for a left door opening or a right door closing.
  const float s = (_right == (_status == door::kClosed)) ? 1.f : -1.f;
  const eng::Vec2 end = restingPlace();
  // Held weakly, so a callback that fires after the door is gone does nothing.
  std::weak_ptr<eng::Node> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<S_sliding_door>(weak.lock()); };
  // An opening left door goes from 118.1 to 310.9, back to 290.9 and again to 310.9. Setting the
  // exact place at the end keeps rounding from adding up over many taps.
  line({{"moveBy", 0.3, eng::Vec2{kSlide * s, 0}},
        {"moveBy", 0.2, eng::Vec2{-kBounce * s, 0}},
        {"moveBy", 0.3, eng::Vec2{kBounce * s, 0}},
        {"fn", [self, end] {
           if (auto d = self()) {
             d->setPosition(end);
             d->_isDoorMove = false;
             d->updateNodeData();
           }
         }}});
  line({{"delay", 0.3}, {"fn", [self] {
                           if (auto d = self()) d->updateNodeData();
                         }}});
}

zk::DropAnswer S_sliding_door::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  const eng::Vec2 p = surface::dropPointIn(*this, *node);
  // Only x decides; the height of the drop does not matter.
  if (!(p.x >= 0 && p.x <= contentSize().width)) return zk::DropAnswer::Refused;
  surface::placeFloor(*this, node, kFloorOffset, false);
  return zk::DropAnswer::Taken;
}

ZK_REGISTER_KIND(S_sliding_door);

}  // namespace lavira
