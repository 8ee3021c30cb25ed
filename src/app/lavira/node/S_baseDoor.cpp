/*
 * Sets _ignoreDetect on construction and otherwise draws as a plain StaticNode.
 */
#include "app/lavira/node/S_baseDoor.h"

namespace lavira {

S_baseDoor::S_baseDoor(zk::EntryPtr info) : StaticNode(std::move(info)) { _ignoreDetect = true; }

void S_baseDoor::onRender() { StaticNode::onRender(); }

}  // namespace lavira
