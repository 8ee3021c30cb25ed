/*
 * Handles a tap on an object that opens a popup: it takes the house lock, plays a short press and
 * then asks the subclass to launch. The lock is given back here only if nothing opened; otherwise
 * it stays on when open() returns.
 */
#include "app/lavira/node/MiniGameEntry.h"

#include "app/lavira/layer/MainLayer.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/orvi_tool.h"

namespace lavira {

MiniGameEntry::MiniGameEntry(zk::EntryPtr info) : zk::StaticNode(std::move(info)) { _ignoreDetect = true; }

void MiniGameEntry::checkNumberParam(const char* key, const char* what) {
  if (!_myInfo) return;
  const zk::Json& v = _myInfo->params.at(key);
  // An absent param is fine and passes silently; only a wrong type is reported.
  if (v.is_null() || v.is_number()) return;
  eng::engine().reportError(kind() + ": params " + key + " must be a number, not " + v.dump() + "; " + what + " used");
}

void MiniGameEntry::lightAct() {
  if (!_light) return;
  // Stops the running pulse first, so that a second call doesn't leave two fades working against
  // each other.
  _light->stopAllActions();
  _light->cycle({{"fadeTo", kGlowSeconds, kGlowLow}, {"fadeTo", kGlowSeconds, 255}});
}

void MiniGameEntry::onTouchBegan2(float, float) {
  Main* layer = Main::current();
  if (_isTouch || !layer || layer->_noTouch || zk::OrviTool._fingerNum > 0) return;
  // Taken before the 0.3 s press and not when the popup opens, so a second tap during the press is
  // refused.
  layer->_noTouch = true;
  pressing_ = true;
  // Returns to the resting size first, so an interrupted animation can't leave the press starting
  // from a wrong scale.
  stopAllActions();
  setScale(_size);
  line({{"scaleTo", kPressDown, _size * kPressScale}, {"scaleTo", kPressUp, _size}, {"fn", [this] { open(); }}});
}

void MiniGameEntry::open() {
  pressing_ = false;
  Main* layer = Main::current();
  if (!layer) return;
  std::shared_ptr<zk::BasePopup> popup;
  eng::engine().guard([&] { popup = launch(*layer); });
  // Nothing opened (no popup of that class, or it failed): nothing will ever clear the lock.
  if (!popup || !popup->isOpen()) layer->_noTouch = false;
}

}  // namespace lavira
