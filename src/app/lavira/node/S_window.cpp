#include "app/lavira/node/S_window.h"

#include "app/lavira/node/Placement.h"
#include "engine/sprite.h"
#include "zk/movable_node.h"
#include "zk/tool.h"

namespace lavira {

S_window::S_window(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_window";
  _canPlaceRole = true;  // characters are offered, to be set down on the floor
  if (_imgName.empty()) _imgName = kPicture;
}

void S_window::onRender() {
  StaticNode::onRender();
  auto light = eng::Sprite::create(kLight);
  light->setPosition(191.1f, 3.8f);
  addChild(light, 0);
}

zk::DropAnswer S_window::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  const eng::Rect box = node->getInteractiveBox();
  const float w = box.size.width, h = box.size.height;
  auto* item = dynamic_cast<zk::MovableNode*>(node);
  if (!node->isItem() || !item || w > kMaxItemWidth || h > kMaxItemHeight) {
    placeFloor(node, 0, true);
    return zk::DropAnswer::Taken;
  }
  eng::Vec2 p = placement::dropPointIn(*this, *node);
  zk::Tool.limitNodePos(p, kLeft + w / 2, kRight - w / 2, kMinY, kMaxY);
  placement::placeOnTop(*this, node, p);
  return zk::DropAnswer::Taken;
}

ZK_REGISTER_KIND(S_window);

}  // namespace lavira
