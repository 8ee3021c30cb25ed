#include "app/lavira/node/S_toy_box.h"

#include "engine/sprite.h"
#include "zk/movable_node.h"
#include "zk/tool.h"

namespace lavira {

S_toy_box::S_toy_box(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_toy_box";
  _imgPath = _myInfo->params.text("imgPath", kDefaultPath);
  _tag = _myInfo->params.integer("tag", 1) == 2 ? 2 : 1;
  _imgName = _imgPath + "1.png";
}

void S_toy_box::onRender() {
  StaticNode::onRender();
  auto front = eng::Sprite::create(_imgPath + "1_1.png");
  front->setAnchorPoint({0, 0});
  front->setPosition(_tag == 2 ? eng::Vec2{18.5f, 3.5f} : eng::Vec2{0, 0});
  addChild(front, 500);
}

void S_toy_box::initData() {
  StaticNode::initData();
  for (auto& c : children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && !o->_myType.empty()) o->_ignoreDetect = true;
}

zk::DropAnswer S_toy_box::staticJudgeNode(zk::SceneObject* node) {
  auto* item = dynamic_cast<zk::MovableNode*>(node);
  if (!item) return zk::DropAnswer::Refused;
  // Measured by the world bounding box, not the interactive box.
  const eng::Rect box = node->worldBoundingBox();
  const float w = box.size.width, h = box.size.height;
  eng::Vec2 p = convertToNodeSpace({box.midX(), box.minY()});
  const float width = contentSize().width;
  const bool fits = node->_categoryName == "d_toy" || (w <= width - kSizeMargin && h <= width - kSizeMargin);
  if (!node->isItem() || p.y <= 0 || !fits) {
    node->setScale(node->_size);
    return zk::DropAnswer::Refused;
  }
  zk::Tool.limitNodePos(p, w / 2 + leftMargin(), width - w / 2 - kRightMargin, kMinY, kMaxY);
  zk::PlaceOptions o;
  o.pos = p + zk::Tool.getChangeAnchorOffset(node, {0.5f, 0});
  item->placeNode(this, o);
  node->_ignoreDetect = true;
  return zk::DropAnswer::Taken;
}

void S_toy_box::nodeTouchBegan(zk::DynamicNode* node) {
  if (auto* o = dynamic_cast<zk::SceneObject*>(node)) o->_ignoreDetect = false;
}

ZK_REGISTER_KIND(S_toy_box);

}  // namespace lavira
