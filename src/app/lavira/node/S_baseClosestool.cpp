/*
 * Runs a toilet's lid, its single seat and its flush. _status picks which of two lid sprites
 * shows; a tap flips it, and it is written to the entry on leaving and on destruction. The seat is
 * a weak reference that counts only while the character is still a child of this node. A dropped
 * item loses its saved data first and is then animated away.
 */
#include "app/lavira/node/S_baseClosestool.h"

#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"
#include "zk/sound.h"

namespace lavira {

S_baseClosestool::S_baseClosestool(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _canPlaceRole = true;
  if (_status != 1 && _status != 2) {
    eng::engine().reportError("S_baseClosestool: status " + std::to_string(_status) + " is not 1 or 2; 1 used");
    _status = 1;
  }
}

void S_baseClosestool::onRender() {
  // Cleared before the base renders, so the parts from loadDisplay stand in for a picture.
  _imgName.clear();
  StaticNode::onRender();
  loadDisplay();
}

void S_baseClosestool::setNodeStatus(bool) {
  if (_lid1) _lid1->setVisible(_status == 2);  // lowered onto the ring
  if (_lid2) _lid2->setVisible(_status == 1);  // lifted against the cistern
}

void S_baseClosestool::onTouchBegan2(float, float) {
  if (lidBusy_) return;
  lidBusy_ = true;
  // Swaps the two values: 1 % 2 + 1 is 2, and 2 % 2 + 1 is 1.
  _status = _status % 2 + 1;
  zk::soundEffect.playEffect(kLidSound);
  setNodeStatus(false);
  eng::Sprite* lid = (_status == 1 ? _lid2 : _lid1).get();
  if (!lid) {
    // Without a lid no animation will release the flag, and later taps would be ignored for good.
    lidBusy_ = false;
    return;
  }
  const float sx = lid->scaleX();
  // The lid that now shows starts at a fifth of its height and springs back to full size.
  lid->setScale(sx, 0.2f * lid->scaleY());
  eng::A.at(lid, eng::A.line({{"easing", "backout", eng::Step{"scaleTo", 0.2, sx, sx}}, {"fn", [this] { lidBusy_ = false; }}}));
}

// A character moved to another parent no longer counts, even if seated_ still points to it.
zk::RoleNode* S_baseClosestool::seated() const {
  auto r = seated_.lock();
  return r && r->parent() == this ? r.get() : nullptr;
}
bool S_baseClosestool::hasPeople() const { return seated() != nullptr; }

std::pair<eng::Vec2, float> S_baseClosestool::judgeRoleNode(zk::RoleNode* role, eng::Vec2) {
  if (!role) return {{}, 1};
  role->sitAction();
  seated_ = std::static_pointer_cast<zk::RoleNode>(role->shared_from_this());
  // Keeps its own size whatever this object's scale.
  const float s = scaleX() > 0 ? role->_size / scaleX() : role->_size;
  // With _size 1 on an object scaled 0.5, s is 2, which the parent's scale brings back to 1.
  return {{kBowl.x, kSeatFeetY}, s};
}

void S_baseClosestool::roleTouchBegan(zk::RoleNode* role) {
  if (role && role == seated_.lock().get()) seated_.reset();
  _canTouch = true;
  if (role) role->recovery();
}

void S_baseClosestool::drop(zk::SceneObject* node, eng::Vec2 pos) {
  auto* item = dynamic_cast<zk::MovableNode*>(node);
  if (!item) return;
  // Gone from the house at once: a floor change during the swirl must not bring it back.
  zk::OrviTool.removeData(item);
  zk::PlaceOptions o;
  o.pos = pos;
  o.z = 90;  // over the bowl, under the ring
  o.noSave = true;
  o.noSnd = true;
  item->placeNode(this, o);
  // The item stays a child during the swirl, so it must be neither picked up nor detected
  // meanwhile.
  item->_ignoreTouch = true;
  item->_ignoreDetect = true;
  if (_switch) {
    zk::soundEffect.playEffect(kLeverSound);
    eng::A.at(_switch.get(), eng::A.line({{"rotateTo", 0.1, 30}, {"delay", 0.2}, {"rotateTo", 0.1, 0}}));
  }
  zk::soundEffect.playEffect(kFlushSound);
  // The three actions run together for kSwirl seconds, with two full turns; removal waits for them
  // to end.
  eng::A.at(item, eng::A.line({eng::A.union_({{"rotateBy", kSwirl, 720}, {"scaleTo", kSwirl, 0.f}, {"moveTo", kSwirl, kBowl}}), {"remove"}}));
}

void S_baseClosestool::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  if (_myInfo) _myInfo->params.set("status", _status);
}
void S_baseClosestool::onDestructor() {
  StaticNode::onDestructor();
  if (_myInfo) _myInfo->params.set("status", _status);
}

}  // namespace lavira
