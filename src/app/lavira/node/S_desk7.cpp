#include "app/lavira/node/S_desk7.h"

namespace lavira {

S_desk7::S_desk7(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_desk7";
  _canPlaceRole = true;  // characters are offered to it, to be re-dropped or set down
  if (_imgName.empty()) _imgName = kPicture;
}

void S_desk7::onRender() {
  StaticNode::onRender();
  _polyTb = {{177, 55}, {219, 75}, {224, 111}, {180, 138}, {113, 148},
             {47, 137}, {8, 115},  {6, 80},    {58, 54},   {115, 47}};
}

zk::DropAnswer S_desk7::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  eng::Vec2 p = placement::dropPointIn(*this, *node);
  if (node->isItem() && judgeInside(node, p)) {
    placement::placeOnTop(*this, node, p);
    return zk::DropAnswer::Taken;
  }
  placeFloor(node, 0);
  return zk::DropAnswer::Taken;
}

bool S_desk7::judgeInside(zk::SceneObject* node, eng::Vec2& judgePos) const {
  return node && placement::judgeInside(_polyTb, node->getInteractiveBox().size.width, judgePos);
}

eng::Vec2 S_desk7::dirOffset(int dir, eng::Vec2 centerPos, eng::Vec2 leftPos, eng::Vec2 rightPos) const {
  return placement::dirOffset(_polyTb, dir, centerPos, leftPos, rightPos);
}

ZK_REGISTER_KIND(S_desk7);

}  // namespace lavira
