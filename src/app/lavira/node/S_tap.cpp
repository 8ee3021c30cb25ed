/*
 * A touch starts a short squash and switches the water of the fixture the tap is a child of; the
 * squash's last step reopens the tap to touches, so those arriving in between are dropped.
 */
#include "app/lavira/node/S_tap.h"

#include "app/lavira/node/S_baseSink.h"
#include "engine/actions.h"

namespace lavira {

void toggleFixtureWater(S_baseSink* fixture) {
  if (!fixture) return;
  fixture->_autoAct.stop();
  fixture->_autoAct = {};
  if (fixture->_isOpen) fixture->stopWater();
  else fixture->waterFlowsOut();
}

S_tap::S_tap(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_tap";
  if (_imgName.empty()) _imgName = kPicture;
  _ignoreDetect = true;
}

void S_tap::onTouchBegan2(float, float) {
  if (_isTouch) return;
  _isTouch = true;
  touchEvent();
}

void S_tap::touchEvent() {
  eng::A.at(this, eng::A.line({{"scaleBy", 0.1, 1.1, 0.9}, {"scaleTo", 0.1, _size}, {"fn", [this] { _isTouch = false; }}}));
  // Under a parent that is not an S_baseSink the cast gives null and only the squash is seen.
  toggleFixtureWater(dynamic_cast<S_baseSink*>(parent()));
}

ZK_REGISTER_KIND(S_tap);

}  // namespace lavira
