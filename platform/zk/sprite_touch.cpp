/*
 * Connects the sprite to the touch dispatcher: entering the scene registers listeners that test a
 * new finger, offer it to the onTouch handlers and count the claimed ones in holding_.
 */
#include "zk/sprite_touch.h"

#include <algorithm>

#include "engine/touch.h"

namespace zk {

SpriteTouch::SpriteTouch(const std::string& picture) { setPicture(picture); }

void SpriteTouch::setTouchEnabled(bool on) { touchEnabled_ = on; }

bool SpriteTouch::isTouchOn(eng::Vec2 world) const {
  if (touchByAlpha_) return !isTransparentAt(world);
  return interactiveBox().contains(world);
}

void SpriteTouch::onEnter() {
  eng::Sprite::onEnter();
  listen();
}

void SpriteTouch::listen() {
  // The dispatcher keeps the node weakly; adding again replaces the listener.
  eng::touches().addListener(this, {
      .onBegan = [this](eng::Touch& t) {
        // Checked only when a finger goes down, so later moves and the end still reach the
        // handlers.
        if (!touchEnabled_ || !isTouchOn(t.location)) return false;
        if (!onTouchBegan(t.location.x, t.location.y, t)) return false;
        ++holding_;
        return true;
      },
      .onMoved = [this](eng::Touch& t) { onTouchMoved(t.location.x, t.location.y, t); },
      .onEnded = [this](eng::Touch& t) {
        // Lowered before the handler runs, so isHolding() there reports only other fingers still
        // held.
        holding_ = std::max(0, holding_ - 1);
        onTouchEnded(t.location.x, t.location.y, t);
      },
      .onCancelled = [this](eng::Touch& t) {
        holding_ = std::max(0, holding_ - 1);
        onTouchCancelled(t.location.x, t.location.y, t);
      },
  });
}

}  // namespace zk
