// What the kitchen appliances share when they put an item in: the offset from the item's bottom
// centre to its anchor, in the holder's space, so that a bottom-centre point becomes a position.
#pragma once

#include "engine/node.h"
#include "zk/tool.h"

namespace lavira::kitchen {

// Measured as the node stands now (its scale and rotation in its current parent).
inline eng::Vec2 anchorOffsetIn(const eng::Node& space, const eng::Node& node) {
  eng::Vec2 off = zk::Tool.getChangeAnchorOffset(&node, {0.5f, 0});
  if (const eng::Node* parent = node.parent()) off = parent->nodeToWorldTransform().applyVector(off);
  return space.worldToNodeTransform().applyVector(off);
}

}  // namespace lavira::kitchen
