#include "app/lavira/node/S_desk8.h"

#include <algorithm>

#include "zk/movable_node.h"

namespace lavira {

S_desk8::S_desk8(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_desk8";
  _canPlaceRole = true;  // characters are offered to it, to be re-dropped or set down
  if (_imgName.empty()) _imgName = kPicture;
}

void S_desk8::onRender() {
  StaticNode::onRender();
  _polyTb = {{57, 106}, {358, 106}, {314, 184}, {10, 184}};
}

zk::DropAnswer S_desk8::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  const eng::Vec2 drop = placement::dropPointIn(*this, *node);
  if (node->isItem()) {
    const float w = node->getInteractiveBox().size.width;
    const bool band = drop.y > kBandMinY && drop.y <= kBandMaxY;
    const bool corner = drop.x <= kCornerMaxX && drop.y > kBandMaxY && w < kCornerMaxWidth;
    if (band || corner) {
      eng::Vec2 p{drop.x, std::max(drop.y, kMinItemY)};
      if (judgeInside(node, p)) {
        placement::placeOnTop(*this, node, p);
        return zk::DropAnswer::Taken;
      }
    }
  }
  if (drop.x > kUnderMinX && drop.x < contentSize().width) {
    placeFloor(node, kUnderDisy);
  } else if (drop.x > kRightMinX && drop.y > kRightMinY) {
    if (auto* m = dynamic_cast<zk::MovableNode*>(node)) m->placeFloor();
  } else {
    placeFloor(node, 0);
  }
  return zk::DropAnswer::Taken;
}

void S_desk8::placeFloor(zk::SceneObject* node, float disy, bool behind) {
  placement::placeFloor(*this, node, disy, behind, {.fixedLowering = kLowering});
}

bool S_desk8::judgeInside(zk::SceneObject* node, eng::Vec2& judgePos) const {
  return node && placement::judgeInside(_polyTb, node->getInteractiveBox().size.width, judgePos);
}

eng::Vec2 S_desk8::dirOffset(int dir, eng::Vec2 centerPos, eng::Vec2 leftPos, eng::Vec2 rightPos) const {
  return placement::dirOffset(_polyTb, dir, centerPos, leftPos, rightPos);
}

ZK_REGISTER_KIND(S_desk8);

}  // namespace lavira
