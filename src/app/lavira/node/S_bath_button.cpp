/*
 * Toggles a tap between running (1) and stopped (2), driving its own sound and spout frames and
 * the water of the tub it sits on. A touch flips _status; turning on plays the start frames and
 * then enters bambooAction, which a tap built as running enters directly. _touchTag is held from
 * the touch until the frames end, so touches in between are ignored.
 */
#include "app/lavira/node/S_bath_button.h"

#include "app/lavira/node/S_bathtub.h"
#include "engine/actions.h"
#include "engine/engine.h"

namespace lavira {

S_bath_button::S_bath_button(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_bath_button";
  _imgName = kPicture;
  _ignoreDetect = true;
  if (_status != 1 && _status != 2) {
    eng::engine().reportError("S_bath_button: status " + std::to_string(_status) + " is not 1 or 2; 1 used");
    _status = 1;
  }
}

S_bathtub* S_bath_button::tub() const { return dynamic_cast<S_bathtub*>(parent()); }

void S_bath_button::initData() {
  StaticNode::initData();
  if (!tub()) eng::engine().reportError("S_bath_button: not on a bathtub; it runs with no water in a tub");
  if (_status == 1) bambooAction();
}

void S_bath_button::onTouchBegan2(float, float) {
  if (_touchTag) return;
  _touchTag = true;
  touchEvent();
}

void S_bath_button::touchEvent() {
  // Swaps the two states: 1 % 2 + 1 is 2, and 2 % 2 + 1 is 1.
  _status = _status % 2 + 1;
  if (_status == 1) startPlayWater();
  else stopPlayWater();
}

void S_bath_button::startPlayWater() {
  _endAct.stop();
  _startAct = eng::A.at(this, eng::A.line({{"image", kStartFrames, kStartCount, kFrame}, {"fn", [this] { bambooAction(); }}}));
}

void S_bath_button::bambooAction() {
  playWaterSound();
  if (auto* t = tub()) t->waterAction();
  _bambooAct = eng::A.at(this, eng::A.cycle({{"image", kSpoutFrames, kSpoutCount, kFrame}}));
  // Touches are accepted again only once the spout is looping, so a touch cannot interrupt the
  // start frames.
  _touchTag = false;
}

void S_bath_button::stopPlayWater() {
  // Sound and tub water end at once; the frames from 6 back to 1 play afterwards, and touches stay
  // blocked until they finish.
  stopWater();
  _endAct = eng::A.at(this, eng::A.line({{"imagerange", kStartFrames, kStartCount, 1, kFrame}, {"fn", [this] { _touchTag = false; }}}));
}

void S_bath_button::stopWater() {
  stopWaterSound();
  if (auto* t = tub()) t->stopWaterAction();
  _startAct.stop();
  _bambooAct.stop();
}

void S_bath_button::playWaterSound() { _waterSound.start(kWaterSound, this, zk::SoundReach::common()); }
void S_bath_button::stopWaterSound() { _waterSound.stopNow(); }

void S_bath_button::leave() {
  // Written back to the entry on leaving, so a rebuilt tap resumes in the same state.
  if (_myInfo) _myInfo->params.set("status", _status);
  _waterSound.release();
}
void S_bath_button::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  leave();
}
void S_bath_button::onDestructor() {
  StaticNode::onDestructor();
  leave();
}

ZK_REGISTER_KIND(S_bath_button);

}  // namespace lavira
