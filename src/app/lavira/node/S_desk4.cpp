#include "app/lavira/node/S_desk4.h"

#include "app/lavira/node/Placement.h"
#include "zk/tool.h"

namespace lavira {

S_desk4::S_desk4(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_desk4";
  _canPlaceRole = true;  // characters are offered to it, to be re-dropped or set down
  if (_imgName.empty()) _imgName = kPicture;
}

zk::DropAnswer S_desk4::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  if (node->isRole()) {
    placeFixPos(node);
    return zk::DropAnswer::Taken;
  }
  if (!node->isItem()) return zk::DropAnswer::Taken;
  const eng::Rect box = node->getInteractiveBox();
  const float w = box.size.width, h = box.size.height;
  if (w > kMaxItemWidth || h > kMaxItemHeight) {
    placeFloor(node, kOversizeDisy);
    return zk::DropAnswer::Taken;
  }
  eng::Vec2 p = placement::dropPointIn(*this, *node);
  zk::Tool.limitNodePos(p, kTopLeft + w / 2, contentSize().width - w / 2, kTopMinY, kTopMaxY);
  placement::placeOnTop(*this, node, p);
  return zk::DropAnswer::Taken;
}

void S_desk4::placeFloor(zk::SceneObject* node, float disy, bool behind) {
  placement::placeFloor(*this, node, disy, behind, {.alwaysInFront = true});
}

void S_desk4::placeFixPos(zk::SceneObject* node, std::optional<float> disy) {
  placement::placeFixPos(*this, node, disy.value_or(kFixHeight));
}

ZK_REGISTER_KIND(S_desk4);

}  // namespace lavira
