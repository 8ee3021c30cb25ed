/*
 * Builds the tap from a body picture and a separate handle sprite, and hands touches to the sink's
 * water logic. A touch locks the tap, plays a short squash, gives the sink a weak reference to
 * this tap and calls toggleFixtureWater. openSwitch and closeSwitch only turn the handle; they
 * neither read nor change the water.
 */
#include "app/lavira/node/S_kitchen_tap.h"

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_kitchen_sink.h"
#include "app/lavira/node/S_tap.h"
#include "engine/actions.h"

namespace lavira {

S_kitchen_tap::S_kitchen_tap(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_kitchen_tap";
  if (_imgName.empty()) _imgName = kPicture;
  _ignoreDetect = true;
}

void S_kitchen_tap::loadOther() {
  StaticNode::loadOther();
  _handle = eng::Sprite::create(kHandle);
  _handle->setAnchorPoint({0.1f, 0.5f});
  _handle->setPosition(contentSize().width * 0.5f, contentSize().height * 0.9f);
  addChild(_handle, 1);
}

S_kitchen_sink* S_kitchen_tap::sink() const {
  // A sink that is the direct parent wins over the one the main layer has registered; with
  // neither, the result is null.
  if (auto* s = dynamic_cast<S_kitchen_sink*>(parent())) return s;
  auto* m = Main::current();
  return m ? Main::partner<S_kitchen_sink>(m->_kitchenSink).get() : nullptr;
}

void S_kitchen_tap::initData() {
  StaticNode::initData();
  if (auto* s = sink()) s->_tap = Main::weakOf(this);
}

void S_kitchen_tap::onTouchBegan2(float, float) {
  if (_isTouch) return;
  _isTouch = true;
  // The lock opens in the last step, about 0.2 s after the touch. scaleTo ends on the absolute
  // _size, so repeated taps cannot add up.
  eng::A.at(this, eng::A.line({{"scaleBy", 0.1, 1.1, 0.9}, {"scaleTo", 0.1, _size}, {"fn", [this] { _isTouch = false; }}}));
  auto* s = sink();
  if (s) s->_tap = Main::weakOf(this);
  toggleFixtureWater(s);
}

void S_kitchen_tap::openSwitch() {
  if (_handle) eng::A.at(_handle.get(), eng::A.line({{"rotateTo", kTurnSeconds, kTurn}}));
}
void S_kitchen_tap::closeSwitch() {
  if (_handle) eng::A.at(_handle.get(), eng::A.line({{"rotateTo", kTurnSeconds, 0}}));
}

ZK_REGISTER_KIND(S_kitchen_tap);

}  // namespace lavira
