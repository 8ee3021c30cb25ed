/*
 * Passes a touched object on to the drawPaper hook, but only when its category is d_paper.
 */
#include "app/lavira/node/S_baseCarton.h"

#include "zk/movable_node.h"

namespace lavira {

S_baseCarton::S_baseCarton(zk::EntryPtr info) : StaticNode(std::move(info)) {}

void S_baseCarton::nodeTouchBegan(zk::DynamicNode* node) {
  auto* paper = dynamic_cast<zk::SceneObject*>(node);
  if (paper && paper->_categoryName == "d_paper") drawPaper(paper);
}

}  // namespace lavira
