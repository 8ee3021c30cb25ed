/*
 * Sets up a drop surface that accepts clothes and sends other nodes to the floor, and keeps
 * clothes layered inside the basket. Clothes found at load get their depth and are hidden from
 * detection until touched.
 */
#include "app/lavira/node/S_cloth_basket.h"

#include <cmath>

#include "engine/sprite.h"
#include "zk/movable_node.h"

namespace lavira {

namespace {
surface::Surface basket() {
  surface::Surface s;
  s.tops = {{.rect = {.left = S_cloth_basket::kLeft, .right = S_cloth_basket::kRight, .bottom = S_cloth_basket::kMinY,
                      .top = S_cloth_basket::kMaxY}}};
  s.limits.only = {"d_clothes"};
  s.accepts = [](const surface::Drop& d) { return d.p.y > S_cloth_basket::kMinDropY; };
  // Clear of its sides, every other node (characters too) lands on the floor in front.
  s.offersRoles = true;
  s.counts = [](const surface::Drop& d) {
    // Drops within 20 units of either side do not count: on a basket 150 wide, x must lie between
    // 20 and 130.
    return d.p.x > S_cloth_basket::kSideMargin && d.p.x < d.width - S_cloth_basket::kSideMargin;
  };
  s.rest = surface::Rest::floor(S_cloth_basket::kFloorDisy);
  s.place.z = [](eng::Vec2, eng::Vec2 position) { return S_cloth_basket::depthFor(position.y); };
  return s;
}
}  // namespace

S_cloth_basket::S_cloth_basket(zk::EntryPtr info) : SurfaceNode(std::move(info), basket()) {
  _categoryName = "s_cloth_basket";
  if (_imgName.empty()) _imgName = kFront;
}

// At the surface's lowest y, 39.8, the depth is -999 + 39 = -960; at 79.8 it is -920. Both lie
// between the back picture and zero.
int S_cloth_basket::depthFor(float y) { return kBackZ + static_cast<int>(std::floor(y)); }

void S_cloth_basket::onRender() {
  SurfaceNode::onRender();
  auto back = eng::Sprite::create(kBack);
  back->setAnchorPoint({0.5f, 0});
  back->setPosition(77.3f, -5.7f);
  addChild(back, kBackZ);
}

void S_cloth_basket::initData() {
  SurfaceNode::initData();
  for (auto& c : children()) {
    auto* o = zk::nodeCast<zk::SceneObject>(c.get());
    if (!o || o->_categoryName != "d_clothes") continue;
    o->_ignoreDetect = true;
    o->setLocalZOrder(depthFor(o->position().y));
  }
}

void S_cloth_basket::nodeTouchBegan(zk::DynamicNode* node) {
  // Undoes the flag set in initData, so clothes taken in hand are detected again.
  if (auto* o = dynamic_cast<zk::SceneObject*>(node)) o->_ignoreDetect = false;
}

ZK_REGISTER_KIND(S_cloth_basket);

}  // namespace lavira
