/*
 * Turns a knob tap into a start or stop of the parent machine, and shows the run by its angle. The
 * machine calls back pushDownButton or pushUpButton from runStart and runStop, so the knob turns
 * the same way whoever began the change. The last step of the turn clears the lock on both
 * objects.
 */
#include "app/lavira/node/S_laundryButton.h"

#include "app/lavira/node/S_laundryMachine.h"
#include "engine/actions.h"
#include "engine/engine.h"

namespace lavira {

S_laundryButton::S_laundryButton(zk::EntryPtr info, const char* category, const char* picture, bool centreAnchor)
    : StaticNode(std::move(info)) {
  _categoryName = category;
  _imgName = picture;
  _ignoreDetect = true;
  if (centreAnchor && !(_myInfo && _myInfo->params.has("anchor"))) _anchor = {0.5f, 0.5f};
}

S_laundryMachine* S_laundryButton::machine() const { return dynamic_cast<S_laundryMachine*>(parent()); }

void S_laundryButton::initData() {
  StaticNode::initData();
  auto* m = machine();
  if (!m) eng::engine().reportError(std::string(kind()) + ": not on a laundry machine; taps do nothing");
  // The angle is set directly, without a turn, so building the floor takes no lock.
  setRotation(m && m->running() ? kRunAngle : kStopAngle);
}

void S_laundryButton::onTouchBegan2(float, float) {
  auto* m = machine();
  if (!m || _touchTag || m->_touchTag) return;
  _touchTag = m->_touchTag = true;
  if (m->_doorStatus == S_laundryMachine::kOpen) {
    // With the door open no turn follows to clear the locks, so they are released here.
    _touchTag = m->_touchTag = false;
    return;
  }
  if (m->running()) m->runStop();
  else m->runStart();
}

void S_laundryButton::pushDownButton() { turnTo(kRunAngle); }
void S_laundryButton::pushUpButton() { turnTo(kStopAngle); }

void S_laundryButton::turnTo(float angle) {
  _touchTag = true;
  // Stopping the old turn also drops its release step; only the newest turn unlocks, once the knob
  // has come to rest.
  turn_.stop();
  turn_ = line({{"easing", "backout", eng::Step{"rotateTo", kTurnSeconds, angle}}, {"fn", [this] {
          _touchTag = false;
          if (auto* m = machine()) m->_touchTag = false;
        }}});
}

ZK_REGISTER_KIND(S_washer_button);
ZK_REGISTER_KIND(S_dryer_button);

}  // namespace lavira
