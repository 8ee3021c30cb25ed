/*
 * Gives fixed objects their shared behaviour: applying the layout values, standing a dropped node
 * on the floor and running the destructor hook once.
 */
#include "zk/static_node.h"

#include <cstdio>

#include "engine/engine.h"
#include "zk/main_layer_base.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"

namespace zk {

KindRegistry& kinds() {
  // Built on first use, so kinds can register from static initialisers in any order.
  static KindRegistry instance("kinds");
  return instance;
}

StaticNode::StaticNode(EntryPtr info) : SceneObject(std::move(info)) {
  _myType = "StaticNode";
  if (_myInfo) kind_ = _myInfo->node;
}

void StaticNode::onRender() {
  if (!_imgName.empty()) setPicture(_imgName);
  setAnchorPoint(_anchor);
  setPosition(_position);
  setScale(_size);
}

void StaticNode::placeFloor(SceneObject* node, float disy, bool behind) {
  auto* m = dynamic_cast<MovableNode*>(node);
  if (!m) return;
  const float s = TOLVEN_BG_SCALE2;
  node->setScale(node->_size * s);
  eng::Vec2 p = node->worldPosition();
  auto* layer = OrviTool.mainLayer();
  eng::Node* floorNode = layer ? layer->getFloorNode(node, this) : OrviTool.rootNode();
  const float objectBottom = getBottomY(), nodeBottom = node->getBottomY();
  if (!behind && nodeBottom > objectBottom + disy && floorNode) {
    // With object bottom 100, node bottom 130 and disy 5, p.y changes by -25, putting the node's
    // bottom at 105 before the random shift.
    p.y += objectBottom - nodeBottom + disy;
    if (objectBottom >= 10 * s) p.y -= static_cast<float>(eng::engine().randomInt(5, 10)) * s;
    p = floorNode->convertToNodeSpace(p);
  } else {
    p = OrviTool.getFloorPoint(node);
  }
  m->placeFloor(p);
}

void StaticNode::onCleanup() {
  if (destroyed_) return;
  // Set before the hook runs, so a nested cleanup call returns at once.
  destroyed_ = true;
  eng::engine().guard([this] { onDestructor(); });
}

PlainStaticNode::PlainStaticNode(EntryPtr info) : StaticNode(std::move(info)) {
  std::string k = kind();
  // "S_bathtub" becomes "s_bathtub", while a kind without the prefix, such as "lamp", becomes
  // "s_lamp".
  _categoryName = "s_" + (k.rfind("S_", 0) == 0 ? k.substr(2) : k);
  if (_imgName.empty()) _imgName = "static/" + k + ".png";
}

}  // namespace zk
