/*
 * Swings the door as a chain of timed steps and tells the machine when to open or close its drum.
 * The machine's door state changes as soon as the swing begins, while openDoor or closeDoor runs
 * later inside the chain. _touchTag and _isDoorMove block further taps until finish clears both
 * and writes the entry. home_ is the fixed point from which both door positions are worked out.
 */
#include "app/lavira/node/S_laundryDoor.h"

#include "app/lavira/node/S_laundryMachine.h"
#include "engine/actions.h"
#include "engine/engine.h"

namespace lavira {

S_laundryDoor::S_laundryDoor(zk::EntryPtr info, const char* category) : StaticNode(std::move(info)) {
  _categoryName = category;
  _imgName = kClosedPicture;
  _ignoreDetect = true;
  home_ = _position;
}

S_laundryMachine* S_laundryDoor::machine() const { return dynamic_cast<S_laundryMachine*>(parent()); }

bool S_laundryDoor::isOpen() const {
  auto* m = machine();
  return m && m->_doorStatus == S_laundryMachine::kOpen;
}

void S_laundryDoor::initData() {
  StaticNode::initData();
  if (!machine()) eng::engine().reportError(std::string(kind()) + ": not on a laundry machine; taps do nothing");
  changeDoorStatus(isOpen());
  updateNodeData();
}

void S_laundryDoor::changeDoorStatus(bool open) {
  setPicture(open ? kOpenPicture : kClosedPicture);
  setAnchorPoint(open ? kOpenAnchor : kClosedAnchor);
  setPosition(open ? home_ + _openOffsetP : home_);
  if (open) {
    // Only the open form resets scale and skew; callers that want a narrow strip must set it after
    // this call.
    setScale(_size);
    setSkewX(0);
    setSkewY(0);
  }
}

void S_laundryDoor::updateNodeData() {
  if (!_myInfo) return;
  // Saves home_ and not the current place. With home_ at x 50 the open door stands at 60; if 60
  // were saved, the next build would take it as home and open at 70.
  _myInfo->params.setPoint("position", home_);
  _myInfo->params.setPoint("anchor", kClosedAnchor);
  _myInfo->params.set("z", localZOrder());
  _position = home_;
  _z = localZOrder();
}

void S_laundryDoor::onTouchBegan2(float, float) {
  auto* m = machine();
  if (!m || _touchTag) return;
  _touchTag = true;
  if (_isDoorMove) return;
  if (m->_doorStatus == S_laundryMachine::kClosed) openAnimation(*m);
  else closeAnimation(*m);
}

void S_laundryDoor::openAnimation(S_laundryMachine& m) {
  _isDoorMove = true;
  // Set before the first step, so the machine and its knob already refuse to start a run while the
  // door swings. A run in progress is stopped by openDoor, 0.15 s in.
  m._doorStatus = S_laundryMachine::kOpen;
  const float s = _size;
  line({{"scaleBy", 0.1, 0.95},
        {"scaleTo", 0.05, s},
        {"fn", [this] { if (auto* mm = machine()) mm->openDoor(); }},
        {"union", {{"scaleTo", 0.1, 0.2 * s, s}, {"skewTo", 0.1, 0, 5}}},
        {"fn", [this, s] {
           // The picture is swapped at 0.25 s, when the door is only a fifth of its width.
           // changeDoorStatus restores full scale and no skew, so the strip's width and slant have
           // to come after it.
           changeDoorStatus(true);
           setScaleX(0.2f * s);
           setSkewY(-5);
         }},
        {"union", {{"scaleTo", 0.07, s}, {"skewTo", 0.07, 0, 0}}},
        {"fn", [this] { finish(); }}});
}

void S_laundryDoor::closeAnimation(S_laundryMachine& m) {
  _isDoorMove = true;
  // The drum refuses clothes from this moment, while closeDoor waits until 0.3 s in, when the shut
  // picture has widened to full size.
  m._doorStatus = S_laundryMachine::kClosed;
  const float s = _size;
  line({{"easing", "sineout", eng::Step{"skewTo", 0.1, 0, -5}},
        {"union", {{"scaleTo", 0.1, 0.1 * s, s}, {"skewTo", 0.1, 0, 5}}},
        {"fn", [this, s] {
           changeDoorStatus(false);
           setScaleX(0.2f * s);
           setSkewY(-5);
         }},
        {"union", {{"scaleTo", 0.1, s}, {"skewTo", 0.1, 0, 0}}},
        {"fn", [this] { if (auto* mm = machine()) mm->closeDoor(); }},
        {"scaleBy", 0.1, 0.95},
        {"scaleTo", 0.05, s},
        {"fn", [this] {
           // Shut exactly where it was built, whatever the swing left behind.
           setPosition(home_);
           finish();
         }}});
}

void S_laundryDoor::finish() {
  _isDoorMove = false;
  _touchTag = false;
  updateNodeData();
}

zk::Json S_laundryDoor::sceneState() const { return {{"open", isOpen()}, {"moving", _isDoorMove}}; }

ZK_REGISTER_KIND(S_washer_door);
ZK_REGISTER_KIND(S_dryer_door);

}  // namespace lavira
