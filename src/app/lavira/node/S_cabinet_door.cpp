/*
 * Flips a two-state door on a tap and plays the change as one line of timed steps. The busy flag
 * is set when a swing begins and cleared by its last step, so taps in between are ignored. The
 * constructor reads the saved status, initData shows it without motion, and leaving the scene
 * writes it back.
 */
#include "app/lavira/node/S_cabinet_door.h"

#include "engine/actions.h"
#include "zk/sound.h"

namespace lavira {

S_cabinet_door::S_cabinet_door(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_cabinet_door";
  _ignoreDetect = true;
  _status = door::readStatus(*this, "S_cabinet_door", door::kClosed);
  // Hinged at its left edge, at the entry's position, whatever anchor the entry gives.
  _anchor = {0, 0.5f};
  // A door saved open starts with the closed picture too; initData replaces it.
  _imgName = picture(false);
}

void S_cabinet_door::onRender() {
  StaticNode::onRender();
  setAnchorPoint({0, 0.5f});
  setPosition(_position);
}

void S_cabinet_door::initData() {
  StaticNode::initData();
  if (_status == door::kOpen) setPicture(picture(true));
  door::registerDoor(*this, "S_cabinet_door");
}

void S_cabinet_door::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  if (_myInfo) _myInfo->params.set("status", _status);
}

zk::Json S_cabinet_door::sceneState() const { return {{"status", _status}, {"busy", _isDoorMove}}; }

void S_cabinet_door::doorEvent() {
  if (_isDoorMove) return;
  _isDoorMove = true;
  // Toggles between 1 and 2: 1 % 2 + 1 is 2, and 2 % 2 + 1 is 1.
  _status = _status % 2 + 1;
  if (_status == door::kOpen) openDoor();
  else closeDoor();
}

void S_cabinet_door::openDoor() { swing(true); }
void S_cabinet_door::closeDoor() { swing(false); }

void S_cabinet_door::swing(bool open) {
  _isDoorMove = true;
  zk::soundEffect.playEffect(open ? kOpenSound : kCloseSound);
  // The steps hold the door weakly: if it is destroyed during the swing, their lock gives null and
  // they do nothing.
  std::weak_ptr<eng::Node> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<S_cabinet_door>(weak.lock()); };
  const std::string pic = picture(open);
  // The second scaleBy uses the reciprocals, so the door ends at its former scale: 1.1 times 1/1.1
  // in height when opening, 0.9 times 1/0.9 both ways when closing.
  const double sx = open ? 1.0 : kCloseSquash, sy = open ? kOpenStretch : kCloseSquash;
  line({{"delay", kSwap},
        {"fn",
         [self, pic] {
           if (auto s = self()) s->setPicture(pic);
         }},
        {"scaleBy", kStretch, sx, sy},
        {"scaleBy", kBack, 1 / sx, 1 / sy},
        {"fn", [self] {
           if (auto s = self()) {
             s->updateNodeData();
             s->_isDoorMove = false;
           }
         }}});
}

ZK_REGISTER_KIND(S_cabinet_door);

}  // namespace lavira
