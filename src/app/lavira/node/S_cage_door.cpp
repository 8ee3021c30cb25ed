/*
 * Swings a door by narrowing and skewing one picture, then exchanging it for the other and
 * widening that. changeDoorStatus gives a state its picture, place and item lock; it serves both
 * the build, without motion, and the middle of each swing. Everything is measured from _closedPos,
 * which is fixed in the constructor, so the saved position does not depend on whether the door is
 * open.
 */
#include "app/lavira/node/S_cage_door.h"

#include "engine/actions.h"
#include "zk/orvi_tool.h"
#include "zk/tool.h"

namespace lavira {

S_cage_door::S_cage_door(zk::EntryPtr info) : S_baseDoor(std::move(info)) {
  _categoryName = "s_cage_door";
  _ignoreDetect = true;
  _prePath = _myInfo ? _myInfo->params.text("prePath", kDefaultPath) : kDefaultPath;
  _right = door::readRight(*this, "S_cage_door");
  // Depends on _right, so the direction has to be read first.
  _anchor = closedAnchor();
  _status = door::readStatus(*this, "S_cage_door", door::kClosed);
  _size = 1;
  _closedPos = _position;
  _imgName = picture(false);
}

std::string S_cage_door::picture(bool open) const {
  // Trailing slashes are removed before the name is added: "a/b" and "a/b//" both give "a/b/1.png"
  // for the closed door.
  std::string folder = _prePath;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + (open ? "/2.png" : "/1.png");
}

void S_cage_door::loadOther() {
  S_baseDoor::loadOther();
  setFlipX(_right);
  // Before any child's initData, so the cage knows its door.
  door::registerDoor(*this, "S_cage_door");
}

void S_cage_door::initData() {
  S_baseDoor::initData();
  setLocalZOrder(kZ);
  // For a door saved open this moves the node away from the closed place; the updateNodeData after
  // it keeps _position and the entry on _closedPos.
  changeDoorStatus(_status == door::kOpen);
  updateNodeData();
}

void S_cage_door::updateNodeData() {
  S_baseDoor::updateNodeData();
  // The open place is derived from the closed one on every build.
  _position = _closedPos;
  // Were the open place stored instead, the next build would take it for the closed one and add
  // the offset again.
  if (_myInfo) _myInfo->params.setPoint("position", _closedPos);
}

zk::Json S_cage_door::sceneState() const { return {{"status", _status}, {"busy", _isDoorMove}}; }

void S_cage_door::lockItems(bool locked) {
  if (auto* h = door::holderOf(*this)) h->controlNodesTouch(locked);
}

void S_cage_door::changeDoorStatus(bool isOpen) {
  lockItems(!isOpen);
  // The closed anchor is set before the position in both states, so _closedPos and the open offset
  // count from the same hinge. The open anchor comes last.
  setAnchorPoint(closedAnchor());
  if (isOpen) {
    setPicture(picture(true));
    setFlipX(_right);
    setScale(1);
    setSkewY(0);
    // A left door has side() -1 and moves by {-30, 5}, a right door by {30, 5}.
    setPosition(_closedPos + eng::Vec2{kOpenOffset.x * side(), kOpenOffset.y});
    zk::Tool.changeAnchorP(this, openAnchor());
  } else {
    setPicture(picture(false));
    setFlipX(_right);
    setPosition(_closedPos);
  }
}

void S_cage_door::doorEvent() {
  if (_isDoorMove) return;
  _status = _status % 2 + 1;
  zk::OrviTool.saveNodeInfo(this, "status", _status);
  if (_status == door::kOpen) openDoor();
  else closeDoor();
}

void S_cage_door::openDoor() {
  _isDoorMove = true;
  lockItems(false);  // the items can be picked up at once
  const float d = side();
  std::weak_ptr<eng::Node> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<S_cage_door>(weak.lock()); };
  line({{"scaleBy", 0.1, 0.95},
        {"scaleTo", 0.05, 1.0},
        {"union", {{"scaleTo", 0.1, 0.2, 1.0}, {"skewTo", 0.1, 0.0, 5.0 * d}}},
        {"fn",
         [self, d] {
           if (auto s = self()) {
             // Must come before the two lines below: it resets scale to 1 and skew to 0, and the
             // open picture has to start narrow and skewed the other way to widen smoothly.
             s->changeDoorStatus(true);
             s->setScaleX(0.2f);
             s->setSkewY(-5 * d);
           }
         }},
        {"union", {{"scaleTo", 0.07, 1.0}, {"skewTo", 0.07, 0.0, 0.0}}},
        {"fn", [self] {
           if (auto s = self()) {
             s->_isDoorMove = false;
             s->updateNodeData();
           }
         }}});
}

void S_cage_door::closeDoor() {
  _isDoorMove = true;
  lockItems(true);  // from now on the items cannot be picked up
  const float d = side();
  std::weak_ptr<eng::Node> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<S_cage_door>(weak.lock()); };
  line({{"easing", "sineout", eng::Step{"skewTo", 0.1, 0.0, 5.0 * d}},
        {"union", {{"scaleTo", 0.1, 0.1, 1.0}, {"skewTo", 0.1, 0.0, -5.0 * d}}},
        {"fn",
         [self, d] {
           if (auto s = self()) {
             // The closed branch leaves scale and skew alone, so they still hold the end of the
             // squeeze, width 0.1 and skew -5 times the side. The next two lines set where the
             // widening starts.
             s->changeDoorStatus(false);
             s->setScaleX(0.2f);
             s->setSkewY(5 * d);
           }
         }},
        {"union", {{"scaleTo", 0.1, 1.0}, {"skewTo", 0.1, 0.0, 0.0}}},
        {"scaleBy", 0.1, 0.95},
        {"scaleTo", 0.05, 1.0},
        {"fn", [self] {
           if (auto s = self()) {
             s->_isDoorMove = false;
             s->updateNodeData();
           }
         }}});
}

zk::DropAnswer S_cage_door::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  // The door keeps nothing itself. A holder that offers to put nodes on the floor decides, and its
  // answer is passed on; without one the door sets the node on the floor.
  if (auto* h = door::holderOf(*this); h && h->offersNodeToFloor()) return h->nodeToFloor(node);
  placeFloor(node);
  return zk::DropAnswer::Taken;
}

ZK_REGISTER_KIND(S_cage_door);

}  // namespace lavira
