#include "app/lavira/node/S_desk6.h"

#include <algorithm>

#include "zk/orvi_tool.h"

namespace lavira {

S_desk6::S_desk6(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_desk6";
  _canPlaceRole = true;  // characters are offered to it, to be re-dropped or set down
  if (_imgName.empty()) _imgName = kPicture;
}

void S_desk6::onRender() {
  StaticNode::onRender();
  _polyTb = {{398, 142}, {460, 183}, {464, 237}, {399, 282}, {282, 301},
             {184, 285}, {114, 247}, {101, 195}, {176, 141}, {283, 122}};
}

zk::DropAnswer S_desk6::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  const eng::Vec2 drop = placement::dropPointIn(*this, *node);
  if (node->isItem()) {
    eng::Vec2 p{drop.x, std::max(drop.y, kMinItemY)};
    if (judgeInside(node, p)) {
      placement::placeOnTop(*this, node, p);
      return zk::DropAnswer::Taken;
    }
  }
  if (drop.x > kRightEnd || drop.x < kLeftEnd) placeFloor(node);
  else placeFixPos(node);
  return zk::DropAnswer::Taken;
}

void S_desk6::placeFloor(zk::SceneObject* node, float disy, bool behind) {
  placement::placeFloor(*this, node, disy, behind, {.alwaysFreePoint = true});
}

void S_desk6::placeFixPos(zk::SceneObject* node, std::optional<float> disy) {
  placement::placeFixPos(*this, node, disy.value_or(kFixHeight) * zk::TOLVEN_BG_SCALE2);
}

bool S_desk6::judgeInside(zk::SceneObject* node, eng::Vec2& judgePos) const {
  return node && placement::judgeInside(_polyTb, node->getInteractiveBox().size.width, judgePos);
}

eng::Vec2 S_desk6::dirOffset(int dir, eng::Vec2 centerPos, eng::Vec2 leftPos, eng::Vec2 rightPos) const {
  return placement::dirOffset(_polyTb, dir, centerPos, leftPos, rightPos);
}

ZK_REGISTER_KIND(S_desk6);

}  // namespace lavira
