/*
 * Builds a cupboard on the shared surface behaviour: the base class loads first, then the cupboard
 * takes its fixed size and lays a mask of that size over itself.
 */
#include "app/lavira/node/Cupboard.h"

namespace lavira {

Cupboard::Cupboard(zk::EntryPtr info, surface::Surface surface, eng::Size size)
    : SurfaceNode(std::move(info), std::move(surface)), size_(size) {}

void Cupboard::loadOther() {
  SurfaceNode::loadOther();
  setContentSize(size_);
  loadMask();
}

void Cupboard::loadMask() {
  // A repeated load replaces the old mask instead of stacking a second one at the same depth.
  if (_mask) _mask->removeFromParent();
  _mask = S_normal::create({{"position", {size_.width / 2, 0}}, {"contentSize", {size_.width, size_.height}}, {"name", "mask"}});
  if (!_mask) return;
  addChild(_mask, kMaskZ);
  _mask->onRender();
  _mask->updateNodeData();
  _mask->_ignoreTouch = true;
}

zk::StaticNode* Cupboard::counter() { return surface::parentHolder(*this, _parentReported, "what it does not take"); }

}  // namespace lavira
