#include "app/lavira/node/S_wardrobe.h"

#include "app/lavira/node/Placement.h"
#include "engine/sprite.h"
#include "zk/movable_node.h"
#include "zk/tool.h"

namespace lavira {

S_wardrobe::S_wardrobe(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_wardrobe";
  _canPlaceRole = true;  // characters dropped high on it are set down in front
  if (_imgName.empty()) _imgName = kPicture;
}

void S_wardrobe::onRender() {
  StaticNode::onRender();
  _mask = eng::Sprite::create(kMask);
  _mask->setPosition(117.9f, 65.2f);
  addChild(_mask, kTopZ);
}

zk::DropAnswer S_wardrobe::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  eng::Vec2 p = placement::dropPointIn(*this, *node);
  const float width = contentSize().width;
  if (p.y <= kMinDropY || p.x >= width - kRightMargin) return zk::DropAnswer::Refused;
  const eng::Rect box = node->getInteractiveBox();
  const float w = box.size.width, h = box.size.height;
  auto* item = dynamic_cast<zk::MovableNode*>(node);
  if (!node->isItem() || !item || w > kMaxItemWidth || h > kMaxItemHeight) {
    placeFloor(node, 0, true);
    return zk::DropAnswer::Taken;
  }
  zk::Tool.limitNodePos(p, kLeft + w / 2, width - w / 2, kMinY, kMaxY);
  const int z = kTopZ - static_cast<int>(p.y);
  zk::PlaceOptions o;
  o.pos = p + zk::Tool.getChangeAnchorOffset(node, {0.5f, 0});
  o.z = z;
  item->placeNode(this, o);
  node->setLocalZOrder(z);
  return zk::DropAnswer::Taken;
}

ZK_REGISTER_KIND(S_wardrobe);

}  // namespace lavira
