/*
 * Turns taps into opening and shutting, and drives the oven that is its parent. Opening happens
 * within the call: the glow and the bake stop, then the picture changes. Shutting sets the flags
 * first and leaves the rest to an action line, which swaps the picture, starts glow and bake,
 * bumps the scale and at last frees the door through _isMove. The parent is looked up anew for
 * each use, and without an oven the door still works alone.
 */
#include "app/lavira/node/S_kitchen_oven_door.h"

#include "app/lavira/node/S_kitchen_oven.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/sound.h"
#include "zk/tool.h"

namespace lavira {

S_kitchen_oven_door::S_kitchen_oven_door(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_kitchen_oven_door";
  _imgName = kShut;
  _ignoreDetect = true;
  if (!_myInfo) return;
  const zk::Json& open = _myInfo->params.at("isOpen");
  if (open.is_boolean()) _isOpen = open.get<bool>();
  else if (!open.is_null())
    eng::engine().reportError("S_kitchen_oven_door: isOpen must be true or false, not " + open.dump() + "; shut used");
}

void S_kitchen_oven_door::onRender() {
  StaticNode::onRender();
  _red = zk::Tool.loadMask({92, 62}, {255, 84, 20, 255});
  _red->setAnchorPoint({0.5f, 0.5f});
  _red->setPosition(50.3f, 33);
  _red->setVisible(false);
  _red->setOpacity(0);
  addChild(_red, -1);
  if (!oven()) eng::engine().reportError("S_kitchen_oven_door: not on an oven; it opens and shuts, nothing bakes");
}

void S_kitchen_oven_door::initData() {
  StaticNode::initData();
  // The door's saved state overrides the one the oven read from its own params, so the two agree
  // from the start.
  if (auto* o = oven()) o->_isOpen = _isOpen;
  changeDoor();
}

S_kitchen_oven* S_kitchen_oven_door::oven() const { return dynamic_cast<S_kitchen_oven*>(parent()); }

void S_kitchen_oven_door::onTouchBegan2(float, float) { doorEvent(); }

void S_kitchen_oven_door::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  if (_myInfo) _myInfo->params.set("isOpen", _isOpen);
}

zk::Json S_kitchen_oven_door::sceneState() const {
  return {{"open", _isOpen}, {"glow", _red && _red->isVisible()}};
}

void S_kitchen_oven_door::doorEvent() {
  if (_isOpen) closeDoor();
  else openDoor();
}

void S_kitchen_oven_door::changeDoor() {
  // Shut, the picture stands on its lower edge; open, it hangs from its upper edge. Setting
  // _position afterwards puts either edge on the same hinge line.
  zk::Tool.changeAnchorP(this, _isOpen ? eng::Vec2{0.5f, 1} : eng::Vec2{0.5f, 0});
  setPicture(_isOpen ? kOpen : kShut);
  setPosition(_position);
  if (_isOpen && _red) _red->setVisible(false);
}

void S_kitchen_oven_door::openDoor() {
  // Taps are ignored while the door shuts, 0.06 + 0.1 + 0.05 = 0.21 s in all; otherwise the
  // pending steps would start a bake behind an open door.
  if (_isMove) return;
  _isOpen = true;
  if (_red) {
    _red->stopAllActions();
    _red->setVisible(false);
  }
  if (auto* o = oven()) {
    o->stopWork();
    o->_isOpen = true;
  }
  changeDoor();
  updateNodeData();
  zk::soundEffect.playEffect(kOpenSound);
}

void S_kitchen_oven_door::closeDoor() {
  if (_isMove) return;
  _isMove = true;
  _isOpen = false;
  if (auto* o = oven()) o->_isOpen = false;  // from here on drops go to the floor
  zk::soundEffect.playEffect(kCloseSound);
  // The steps hold the door weakly, so they do nothing if it is gone by then.
  std::weak_ptr<eng::Node> weak = weak_from_this();
  auto self = [weak] { return std::static_pointer_cast<S_kitchen_oven_door>(weak.lock()); };
  line({{"delay", kShutDelay},
        {"fn",
         [self] {
           if (auto s = self()) {
             s->changeDoor();
             s->heating();
             s->updateNodeData();
           }
         }},
        {"scaleBy", 0.1, 0.97},
        {"scaleTo", 0.05, _size},
        {"fn", [self] {
           if (auto s = self()) s->_isMove = false;
         }}});
}

void S_kitchen_oven_door::heating() {
  if (!_red) return;
  _red->stopAllActions();
  _red->setOpacity(0);
  _red->setVisible(true);
  // Six steps of 0.5 s make the glow last 3 s, a little longer than the oven's 2.4 s of pulses.
  _red->line({{"fadeTo", kGlowStep, 150},
              {"fadeTo", kGlowStep, 50},
              {"fadeTo", kGlowStep, 140},
              {"fadeTo", kGlowStep, 30},
              {"fadeTo", kGlowStep, 120},
              {"fadeTo", kGlowStep, 0},
              {"hide"}});
  if (auto* o = oven()) o->startWork();
}

ZK_REGISTER_KIND(S_kitchen_oven_door);

}  // namespace lavira
