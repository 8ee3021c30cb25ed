#include "app/lavira/node/S_desk5.h"

#include "app/lavira/node/Placement.h"
#include "zk/tool.h"

namespace lavira {

S_desk5::S_desk5(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_desk5";
  _canPlaceRole = true;  // characters are offered to it, to be re-dropped or set down
  if (_imgName.empty()) _imgName = kPicture;
}

zk::DropAnswer S_desk5::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  const eng::Rect box = node->getInteractiveBox();
  const float w = box.size.width, h = box.size.height;
  if (w > kMaxItemWidth || h > kMaxItemHeight || !node->isItem()) {
    placeFloor(node, 0, true);
    return zk::DropAnswer::Taken;
  }
  eng::Vec2 p = placement::dropPointIn(*this, *node);
  zk::Tool.limitNodePos(p, w / 2, kTopRight - w / 2, kTopMinY, kTopMaxY - h / 2);
  placement::placeOnTop(*this, node, p);
  return zk::DropAnswer::Taken;
}

void S_desk5::placeFloor(zk::SceneObject* node, float disy, bool behind) {
  placement::placeFloor(*this, node, disy, behind, {.wallReach = kWallReach, .wallY = kWallY});
}

ZK_REGISTER_KIND(S_desk5);

}  // namespace lavira
