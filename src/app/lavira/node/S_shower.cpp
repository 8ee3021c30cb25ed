/*
 * Switches a water spray on and off by tap and restores it from the saved status. A tap goes
 * through touchEvent, which flips _status and starts or stops spray and sound together. The
 * particles are created on the bathtub found through the main layer and are held here only weakly.
 * initData starts the water again when the status is 2, and leave writes the status back.
 */
#include "app/lavira/node/S_shower.h"

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_bathtub.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/tool.h"

namespace lavira {

S_shower::S_shower(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_shower";
  _imgName = kPicture;
  _ignoreDetect = true;
  if (_status != 1 && _status != 2) {
    eng::engine().reportError("S_shower: status " + std::to_string(_status) + " is not 1 or 2; 1 used");
    _status = 1;
  }
}

void S_shower::initData() {
  StaticNode::initData();
  if (auto* m = Main::current()) m->_shower = Main::weakOf<zk::StaticNode>(this);
  if (_status == 2) createWaterParticle();
}

void S_shower::onTouchBegan2(float, float) {
  if (_isTouch) return;
  _isTouch = true;
  touchEvent();
}

void S_shower::touchEvent() {
  // Flips between the two values: 1 % 2 + 1 is 2, and 2 % 2 + 1 is 1.
  _status = _status % 2 + 1;
  eng::A.at(this, eng::A.line({{"scaleBy", 0.1, 1.1, 0.9}, {"scaleTo", 0.1, _size}, {"fn", [this] { _isTouch = false; }}}));
  if (_status == 2) createWaterParticle();
  else stopWaterParticle();
}

void S_shower::createWaterParticle() {
  auto* m = Main::current();
  if (m) {
    if (auto room = Main::partner<S_bathtub>(m->_fittingRoom)) room->cleanPet();
    // With no tub the shower still toggles and sounds; there is nowhere to spray.
    if (auto tub = Main::partner(m->_bathtub); tub && !spraying()) {
      if (auto p = zk::Tool.createParticle(kSpray, tub.get(), 2)) {
        p->setPosition(kSprayAt);
        p->setRotation(0);
        _showerParti = p;
      }
    }
  }
  playWaterSound();
}

void S_shower::stopWaterParticle() {
  if (auto p = _showerParti.lock()) {
    p->stopSystem();
    // Dropped before the fade is over, so spraying() is already false and a new spray can start
    // while the old one disappears.
    _showerParti.reset();
    eng::A.at(p.get(), eng::A.line({{"delay", kSprayFade}, {"remove"}}));
    eng::A.at(this, eng::A.line({{"delay", kSprayFade}, {"fn", [this] { _isTouch = false; }}}));
  }
  stopWaterSound();
}

void S_shower::playWaterSound() { _waterSound.start(kWaterSound, this, zk::SoundReach::common()); }
void S_shower::stopWaterSound() { _waterSound.stopNow(true); }

// Runs on exit and again on destruction, so its steps must bear being repeated.
void S_shower::leave() {
  if (_myInfo) _myInfo->params.set("status", _status);
  _waterSound.release();
}
void S_shower::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  leave();
}
void S_shower::onDestructor() {
  StaticNode::onDestructor();
  leave();
}

ZK_REGISTER_KIND(S_shower);

}  // namespace lavira
