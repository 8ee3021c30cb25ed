#include "app/lavira/node/S_kitchen_rack.h"

#include "app/lavira/node/Placement.h"
#include "zk/tool.h"

namespace lavira {

S_kitchen_rack::S_kitchen_rack(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_kitchen_rack";
  if (_imgName.empty()) _imgName = kPicture;
}

eng::Rect S_kitchen_rack::getInteractiveBox() const {
  eng::Rect r = worldBoundingBox();
  r.size.height = kTouchHeight;
  return r;
}

zk::DropAnswer S_kitchen_rack::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  const float w = node->getInteractiveBox().size.width;
  if (!node->isItem() || w >= kMaxItemWidth) {
    auto* parentHolder = dynamic_cast<zk::StaticNode*>(parentObject());
    if (!parentHolder) return zk::DropAnswer::Refused;  // hung on nothing that could answer
    return parentHolder->staticJudgeNode(node);
  }
  eng::Vec2 p = placement::dropPointIn(*this, *node);
  if (p.x < kBoardSplit) zk::Tool.limitNodePos(p, 5 + w / 2, 115 - w / 2, 47, 52);
  else zk::Tool.limitNodePos(p, 116 + w / 2, 220 - w / 2, 11, 16);
  placement::placeOnTop(*this, node, p);
  return zk::DropAnswer::Taken;
}

ZK_REGISTER_KIND(S_kitchen_rack);

}  // namespace lavira
