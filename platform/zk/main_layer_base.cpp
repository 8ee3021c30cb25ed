/*
 * Passes touches to the drag system from bindTouch until unbindTouch or cleanup, a cancelled touch
 * ending like a lifted finger, and slides the scroll root within its limits.
 */
#include "zk/main_layer_base.h"

#include <algorithm>

#include "engine/touch.h"

namespace zk {

MultistoreyMainLayer::MultistoreyMainLayer() : drag_(this) {
  dragLayer_ = eng::Node::create();
  dragLayer_->setName("dragLayer");
  // Above the floor, below the popups (z 50).
  addChild(dragLayer_, 40);
}

void MultistoreyMainLayer::bindTouch() {
  eng::touches().addListener(this, {
      .onBegan = [this](eng::Touch& t) { return drag_.began(t); },
      .onMoved = [this](eng::Touch& t) { drag_.moved(t); },
      .onEnded = [this](eng::Touch& t) { drag_.ended(t); },
      .onCancelled = [this](eng::Touch& t) { drag_.ended(t); },
  });
}

void MultistoreyMainLayer::unbindTouch() { eng::touches().removeListener(this); }

void MultistoreyMainLayer::scrollBy(float dx) {
  if (!_bg) return;
  auto p = _bg->position();
  // std::clamp needs a lower bound no greater than the upper: with minX 5 and maxX 0, std::min
  // makes both 0.
  _bg->setPosition(std::clamp(p.x + dx, std::min(minX, maxX), maxX), std::clamp(p.y, minY, maxY));
}

void MultistoreyMainLayer::onCleanup() {
  drag_.cancelAll();
  unbindTouch();
}

}  // namespace zk
