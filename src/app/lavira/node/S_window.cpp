/*
 * Sets up the shared surface rules for a sill with a single strip and adds a light picture,
 * leaving the drop handling to SurfaceNode.
 */
#include "app/lavira/node/S_window.h"

#include "engine/sprite.h"

namespace lavira {

namespace {
surface::Surface sill() {
  surface::Surface s;
  // The judge keeps half the item's width inside both ends: an item 100 wide gets x from 75 to
  // 310.
  s.tops = {{.rect = {.left = S_window::kLeft, .right = S_window::kRight, .bottom = S_window::kMinY,
                      .top = S_window::kMaxY}}};
  s.limits = {.maxWidth = S_window::kMaxItemWidth, .maxHeight = S_window::kMaxItemHeight};
  s.offersRoles = true;  // to be set down on the floor
  s.rest = surface::Rest::floor(0, true);
  return s;
}
}  // namespace

S_window::S_window(zk::EntryPtr info) : SurfaceNode(std::move(info), sill()) {
  _categoryName = "s_window";
  if (_imgName.empty()) _imgName = kPicture;
}

void S_window::onRender() {
  SurfaceNode::onRender();
  auto light = eng::Sprite::create(kLight);
  light->setPosition(191.1f, 3.8f);
  addChild(light, 0);
}

ZK_REGISTER_KIND(S_window);

}  // namespace lavira
