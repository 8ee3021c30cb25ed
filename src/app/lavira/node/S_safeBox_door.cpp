/*
 * Swings the safe's door by scaling its width and shares its state with the parent safe. doorEvent
 * is the way in: it queues a request while a swing runs and otherwise starts one. swing animates
 * the scale, and its closing step updates _isOpen, runs the callback and takes the next request
 * from the queue. Touches and drops are passed straight on to the parent.
 */
#include "app/lavira/node/S_safeBox_door.h"

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_safeBox.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/tool.h"

namespace lavira {

S_safeBox_door::S_safeBox_door(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_safeBox_door";
  if (_myInfo) _isOpen = _myInfo->params.flag("isOpen", false);
}

void S_safeBox_door::onRender() {
  StaticNode::onRender();
  // Swings about its left edge; the saved position stays the entry's.
  zk::Tool.changeAnchorP(this, {0, 0.5f});
  setScaleX(_size * (_isOpen ? kOpenScaleX : 1));
  if (auto* m = Main::current()) m->_safeBoxDoor = Main::weakOf(this);
  syncSafe();
}

void S_safeBox_door::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  if (_myInfo) _myInfo->params.set("isOpen", _isOpen);
}

S_safeBox* S_safeBox_door::safe() const { return dynamic_cast<S_safeBox*>(parent()); }

void S_safeBox_door::syncSafe() {
  if (auto* s = safe()) s->_isOpen = _isOpen;
}

void S_safeBox_door::onTouchBegan2(float x, float y) {
  if (auto* s = safe()) s->onTouchBegan2(x, y);
}

zk::DropAnswer S_safeBox_door::staticJudgeNode(zk::SceneObject* node) {
  auto* s = safe();
  return s && node ? s->staticJudgeNode(node) : zk::DropAnswer::Refused;
}

void S_safeBox_door::doorEvent(std::function<void()> callback) {
  if (moving_) {
    pending_.push_back(std::move(callback));
    return;
  }
  swing(std::move(callback));
}

void S_safeBox_door::swing(std::function<void()> callback) {
  moving_ = true;
  // The direction is chosen when a swing starts, not when it was asked for: two requests queued
  // during an opening first shut the door, then open it again.
  const bool opening = !_isOpen;
  if (!opening) {
    _isOpen = false;
    syncSafe();
  }
  const float sx = _size * (opening ? kOpenScaleX : 1);
  std::weak_ptr<eng::Node> weak = weak_from_this();
  line({{"scaleTo", kSwingSeconds, sx, _size}, {"fn", [weak, opening, callback] {
          auto self = std::static_pointer_cast<S_safeBox_door>(weak.lock());
          if (!self) return;
          if (opening) {
            self->_isOpen = true;
            self->syncSafe();
          }
          self->moving_ = false;
          if (callback) eng::engine().guard(callback);
          // The callback may itself have called doorEvent and started a swing, so moving_ is
          // tested again; the queue then waits for the end of that swing.
          if (!self->moving_ && !self->pending_.empty()) {
            auto next = std::move(self->pending_.front());
            self->pending_.pop_front();
            self->swing(std::move(next));
          }
        }}});
}

ZK_REGISTER_KIND(S_safeBox_door);

}  // namespace lavira
