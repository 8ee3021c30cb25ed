/*
 * Sets an item dropped on the bin down on the floor beside it, and refuses what is not an item.
 */
#include "app/lavira/node/S_baseDustbin.h"

#include <algorithm>

#include "engine/engine.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"
#include "zk/tool.h"

namespace lavira {

S_baseDustbin::S_baseDustbin(zk::EntryPtr info) : StaticNode(std::move(info)) {}

zk::DropAnswer S_baseDustbin::staticJudgeNode(zk::SceneObject* node) {
  if (!node || !node->isItem()) return zk::DropAnswer::Refused;
  placeNodeSide(*this, node);
  return zk::DropAnswer::Taken;
}

void S_baseDustbin::placeNodeSide(const zk::StaticNode& bin, zk::SceneObject* item) {
  auto* m = dynamic_cast<zk::MovableNode*>(item);
  if (!m) return;
  eng::Vec2 p = zk::OrviTool.getFloorPoint(item);
  const float binHalf = bin.worldBoundingBox().size.width / 2;
  const float anchorX = zk::Tool.getChangeAnchorOffset(item, {1, 0}).x;
  // World widths are divided by the background scale to match floor units. With the bin at x 500,
  // a gap of 20 and a quotient of 50, the item lands at x 430.
  p.x = bin._position.x - static_cast<float>(eng::engine().randomInt(kMinGap, kMaxGap)) -
        (binHalf - anchorX) / zk::TOLVEN_BG_SCALE2;
  p.y = std::min(p.y, kMaxFloorY);
  m->placeFloor(p);
}

}  // namespace lavira
