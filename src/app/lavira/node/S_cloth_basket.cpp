#include "app/lavira/node/S_cloth_basket.h"

#include <cmath>

#include "app/lavira/node/Placement.h"
#include "engine/sprite.h"
#include "zk/movable_node.h"
#include "zk/tool.h"

namespace lavira {

namespace {
bool isClothes(const zk::SceneObject& o) { return o._categoryName == "d_clothes"; }
}  // namespace

S_cloth_basket::S_cloth_basket(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_cloth_basket";
  if (_imgName.empty()) _imgName = kFront;
}

int S_cloth_basket::depthFor(float y) { return kBackZ + static_cast<int>(std::floor(y)); }

void S_cloth_basket::onRender() {
  StaticNode::onRender();
  auto back = eng::Sprite::create(kBack);
  back->setAnchorPoint({0.5f, 0});
  back->setPosition(77.3f, -5.7f);
  addChild(back, kBackZ);
}

void S_cloth_basket::initData() {
  StaticNode::initData();
  for (auto& c : children()) {
    auto* o = dynamic_cast<zk::SceneObject*>(c.get());
    if (!o || !isClothes(*o)) continue;
    o->_ignoreDetect = true;
    o->setLocalZOrder(depthFor(o->position().y));
  }
}

zk::DropAnswer S_cloth_basket::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  eng::Vec2 p = placement::dropPointIn(*this, *node);
  const float width = contentSize().width;
  if (p.x <= kSideMargin || p.x >= width - kSideMargin) return zk::DropAnswer::Refused;
  auto* item = dynamic_cast<zk::MovableNode*>(node);
  if (!item || !isClothes(*node) || p.y <= kMinDropY) {
    placeFloor(node, kFloorDisy);
    return zk::DropAnswer::Taken;
  }
  const float w = node->getInteractiveBox().size.width;
  zk::Tool.limitNodePos(p, kLeft + w / 2, kRight - w / 2, kMinY, kMaxY);
  zk::PlaceOptions o;
  o.pos = p + zk::Tool.getChangeAnchorOffset(node, {0.5f, 0});
  item->placeNode(this, o);
  node->_ignoreDetect = true;
  node->setLocalZOrder(depthFor(node->position().y));
  return zk::DropAnswer::Taken;
}

void S_cloth_basket::nodeTouchBegan(zk::DynamicNode* node) {
  if (auto* o = dynamic_cast<zk::SceneObject*>(node)) o->_ignoreDetect = false;
}

ZK_REGISTER_KIND(S_cloth_basket);

}  // namespace lavira
