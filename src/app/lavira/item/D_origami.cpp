#include "app/lavira/item/D_origami.h"

#include "engine/engine.h"
#include "zk/static_node.h"

namespace lavira {

const eng::Color3B D_origami::kColourOf[kColours] = {
    {236, 84, 84}, {250, 190, 60}, {96, 190, 110}, {80, 150, 230}, {180, 110, 210}};

D_origami::D_origami(zk::EntryPtr info) : DynamicNode(std::move(info)) {
  if (_myInfo) _colorType = _myInfo->params.integer("colorType", 1);
  if (_colorType < 1 || _colorType > kColours) {
    eng::engine().reportError("D_origami: colorType " + std::to_string(_colorType) + " is not 1 to 5; 1 used");
    _colorType = 1;
  }
}

void D_origami::build() {
  DynamicNode::build();
  setColor(kColourOf[_colorType - 1]);
}

ZK_REGISTER_KIND(D_origami);

}  // namespace lavira
