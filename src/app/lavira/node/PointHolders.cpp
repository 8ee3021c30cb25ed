/*
 * Fixtures that fix a dropped item to one point. A drop arrives in staticJudgeNode, which refuses
 * the wrong kind of item and otherwise places it at kPoint. The nail and the rail also demand
 * kEmpty, turn to kHolding on a take and go back to kEmpty in nodeTouchBegan. Since that status is
 * also kept in the entry, initData has to compare it with the children present before the first
 * drop is judged. The soap dish consults no status.
 */
#include "app/lavira/node/PointHolders.h"

#include "app/lavira/item/D_hung.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "zk/movable_node.h"

namespace lavira {

// --- PointHolder ---------------------------------------------------------------------------

bool PointHolder::holdsItem() const {
  for (auto& c : children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && o->isItem()) return true;
  return false;
}

// The field, the entry and the node data change together here; assigning _status directly would
// leave the entry with the old value.
void PointHolder::setStatus(int status) {
  _status = status;
  if (_myInfo) _myInfo->params.set("status", status);
  updateNodeData();
}

// Repairs a status that cannot be right: 0 with an item among the children becomes 1, 0 without
// one becomes 2, and 1 without one becomes 2.
void PointHolder::checkStatus() {
  if (_status != kHolding && _status != kEmpty) {
    eng::engine().reportError(kind() + ": status " + std::to_string(_status) + " is not 1 or 2");
    setStatus(holdsItem() ? kHolding : kEmpty);
  } else if (_status == kHolding && !holdsItem()) {
    eng::engine().reportError(kind() + ": status says holding but nothing is on it; it starts empty");
    setStatus(kEmpty);
  }
}

// --- S_nail --------------------------------------------------------------------------------

S_nail::S_nail(zk::EntryPtr info) : PointHolder(std::move(info)) {
  _categoryName = "s_nail";
  _imgName = kPicture;
}

void S_nail::initData() {
  PointHolder::initData();
  checkStatus();
}

zk::DropAnswer S_nail::staticJudgeNode(zk::SceneObject* node) {
  auto* toy = dynamic_cast<zk::MovableNode*>(node);
  if (!toy || _status != kEmpty || node->_categoryName != "d_toy" || node->_tag != kLionTag)
    return zk::DropAnswer::Refused;
  zk::PlaceOptions o;
  o.pos = kPoint;
  o.high = 5;
  o.noSnd = true;
  o.z = -1;  // behind the nail, and saved so
  toy->placeNode(this, o);
  setStatus(kHolding);
  return zk::DropAnswer::Taken;
}

// The node is not examined: a pick-up of whatever hangs here frees the nail for the next drop.
void S_nail::nodeTouchBegan(zk::DynamicNode*) { setStatus(kEmpty); }

// --- ShakingHolder -------------------------------------------------------------------------

void ShakingHolder::onRender() {
  PointHolder::onRender();
  if (_tag != 1) return;
  auto front = eng::Sprite::create(kFrontPicture);
  front->setPosition(kFrontAt);
  addChild(front, kFrontDepth);
}

// Calls during a shake are dropped, so two scale sequences never run against each other; the last
// step clears the flag.
void ShakingHolder::shakeShelf() {
  if (_shakeing) return;
  _shakeing = true;
  // The step holds a weak reference, so a holder destroyed in mid-shake is skipped instead of
  // written to.
  std::weak_ptr<eng::Node> weak = weak_from_this();
  line({{"scaleTo", 0.15, 1.0, 1.05},
        {"scaleTo", 0.1, 1.0, 0.95},
        {"scaleTo", 0.08, 1.0, 1.03},
        {"scaleTo", 0.05, 1.0},
        {"fn", [weak] {
           if (auto self = std::dynamic_pointer_cast<ShakingHolder>(weak.lock())) self->_shakeing = false;
         }}});
}

// --- S_rack --------------------------------------------------------------------------------

S_rack::S_rack(zk::EntryPtr info) : ShakingHolder(std::move(info)) { _categoryName = "s_rack"; }

void S_rack::initData() {
  ShakingHolder::initData();
  checkStatus();
}

zk::DropAnswer S_rack::staticJudgeNode(zk::SceneObject* node) {
  auto* towel = dynamic_cast<zk::MovableNode*>(node);
  if (!towel || _status != kEmpty || node->_categoryName != "d_towel" || node->_tag != kTowelTag)
    return zk::DropAnswer::Refused;
  // The look changes only for a real D_towel; another movable node with the right category and tag
  // is still hung as it is.
  if (auto* t = dynamic_cast<D_towel*>(node)) t->changeToHang();
  zk::PlaceOptions o;
  o.pos = kPoint;
  o.z = kDepth;
  towel->placeNode(this, o);
  shakeShelf();
  node->_status = kHolding;
  setStatus(kHolding);
  return zk::DropAnswer::Taken;
}

void S_rack::nodeTouchBegan(zk::DynamicNode*) { setStatus(kEmpty); }

// --- S_soap_box ----------------------------------------------------------------------------

S_soap_box::S_soap_box(zk::EntryPtr info) : ShakingHolder(std::move(info)) {
  _categoryName = "s_soap_box";
  // The layout's dish names no picture: without one it would have no box to be dropped on.
  if (_imgName.empty()) _imgName = kDefaultPicture;
}

// There is no occupancy test, so a second soap gets the same point and depth as the first.
zk::DropAnswer S_soap_box::staticJudgeNode(zk::SceneObject* node) {
  auto* soap = dynamic_cast<zk::MovableNode*>(node);
  if (!soap || node->_categoryName != "d_soap") return zk::DropAnswer::Refused;
  zk::PlaceOptions o;
  o.pos = kPoint;
  o.z = kDepth;
  soap->placeNode(this, o);
  shakeShelf();
  return zk::DropAnswer::Taken;
}

ZK_REGISTER_KIND(S_nail);
ZK_REGISTER_KIND(S_rack);
ZK_REGISTER_KIND(S_soap_box);

}  // namespace lavira
