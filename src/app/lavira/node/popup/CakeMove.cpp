/*
 * Gives the four kinds of dragged node one class, told apart by _barId. A piping bag ends through
 * two signals, release from the popup and setPiping(false) from the cake, and the later one starts
 * its fade. A decoration on the cake can be lifted: the touch takes it off the cake's list and
 * onto the layer, and the release asks the popup to place it again or else drops it.
 */
#include "app/lavira/node/popup/CakeMove.h"

#include "app/lavira/node/popup/Cake.h"
#include "app/lavira/node/popup/CakePopup.h"
#include "engine/actions.h"
#include "zk/globals.h"
#include "zk/tool.h"

namespace lavira {

std::string CakeMove::bagFolder(int id) { return "floor1/static/popup/cake/3/" + std::to_string(id) + "/"; }

std::string CakeMove::picture(int barId, int id) {
  const std::string n = std::to_string(id);
  switch (barId) {
    case 1: return "floor1/static/popup/cake/1/" + n + "/2.png";
    case 2: return "floor1/static/popup/cake/2/" + n + "/1.png";
    case 3: return bagFolder(id) + "1.png";
    default: return "floor1/static/popup/cake/4/" + n + ".png";
  }
}

CakeMove::CakeMove(const MoveNodeParams& p) : SpriteTouch(picture(p.barId, p.id)), _barId(p.barId), _id(p.id) {
  setName("CakeMove");
  // Held weakly, so a dragged node keeps neither the popup nor the layer alive; each use locks the
  // pointer and copes with null.
  if (p.popup) popup_ = p.popup->weak_from_this();
  if (p.layer) layer_ = p.layer->weak_from_this();
  if (_barId == 3) {
    // The tip: the anchor, where the finger is.
    setAnchorPoint({0.5f, 0});
    _detectNode = eng::Node::create();
    _detectNode->setContentSize({kDetectSize, kDetectSize});
    _detectNode->setAnchorPoint({0.5f, 0.5f});
    // The same bottom centre as the anchor, in the node's own space; the 12 point box reaches 6
    // points to each side of the tip.
    _detectNode->setPosition(contentSize().width / 2, 0);
    addChild(_detectNode);
  }
}

void CakeMove::loadCreamParticle() {
  // An emitter still running is taken off first, since creamParticle_ can hold just one and the
  // older would be left on the bag.
  removeCreamParticle();
  creamParticle_ = zk::Tool.createParticle(kCreamParticle, this, 10);
  if (creamParticle_) creamParticle_->setPosition(contentSize().width / 2, 0);
}

void CakeMove::removeCreamParticle() {
  if (creamParticle_) creamParticle_->removeFromParent();
  creamParticle_ = nullptr;
}

void CakeMove::setPiping(bool on) {
  piping_ = on;
  if (!on && released_) fadeAway();
}

void CakeMove::release() {
  released_ = true;
  if (!piping_) fadeAway();
}

void CakeMove::fadeAway() {
  removeCreamParticle();
  stopAllActions();
  line({{"fadeOut", kFadeSeconds}, {"remove"}});
}

Cake* CakeMove::cake() const {
  auto* popup = dynamic_cast<CakePopup*>(popup_.lock().get());
  return popup ? popup->_cakeNode.get() : nullptr;
}

// A decoration on the cake lifted by a finger: off the list, onto the layer above everything.
bool CakeMove::onTouchBegan(float x, float y, eng::Touch& touch) {
  if (!_canTouch || finger_ >= 0 || parent() == nullptr) return false;
  auto* popup = dynamic_cast<CakePopup*>(popup_.lock().get());
  Cake* c = cake();
  auto layer = layer_.lock();
  // The parent test limits lifting to decorations standing on the cake; one that is falling or
  // already dragged has the layer as parent.
  if (!popup || !popup->isOpen() || !popup->_canTouch || !c || c->_isOver || parent() != c || !layer) return false;
  finger_ = touch.id;
  c->removeDecFormeTb(this);
  reparent(layer.get(), zk::BaseItem::kMoveZ, true);
  // Taken after the reparent, when position() is in layer space. A node at (100, 80) touched at
  // (110, 95) gets (-10, -15), so it does not jump under the finger.
  offset_ = position() - layer->convertToNodeSpace({x, y});
  return true;
}

void CakeMove::onTouchMoved(float x, float y, eng::Touch& touch) {
  if (touch.id != finger_ || !parent()) return;
  setPosition(parent()->convertToNodeSpace({x, y}) + offset_);
  zk::si::Tool.limitRectMove(this);
}

void CakeMove::onTouchEnded(float, float, eng::Touch& touch) {
  if (touch.id != finger_) return;
  finger_ = -1;
  // Keeps the node alive to the end of this method, as leaving its parent may drop the last other
  // reference.
  auto keep = std::static_pointer_cast<CakeMove>(shared_from_this());
  auto* popup = dynamic_cast<CakePopup*>(popup_.lock().get());
  if (popup && popup->placeDecoration(keep)) return;
  if (Cake* c = cake()) c->dropDecoration(keep);
  else removeFromParent();
}

static const bool kCakeMoveClass = [] {
  moveNodeClasses().add("CakeMove", [](const MoveNodeParams& p) -> eng::Node::Ptr { return std::make_shared<CakeMove>(p); });
  return true;
}();

}  // namespace lavira
