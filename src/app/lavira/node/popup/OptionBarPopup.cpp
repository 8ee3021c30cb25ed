/*
 * Answers scripts asking where a bar's option cell is, and holds the makers through which a cell
 * builds its dragged node by class name.
 */
#include "app/lavira/node/popup/OptionBarPopup.h"

#include <cstdio>

#include "engine/engine.h"

namespace lavira {

std::optional<eng::Vec2> OptionBarPopup::popupTarget(const std::string& name) const {
  int bar = 0, id = 0;
  char tail = 0;
  // "cell:2:5" fills two fields and passes; "cell:2:5x" also fills tail, counts three and goes on
  // to BasePopup.
  if (std::sscanf(name.c_str(), "cell:%d:%d%c", &bar, &id, &tail) == 2) {
    for (zk::BaseScrollview* b : optionBars())
      if (b && b->_id == bar && b->takesTouches()) return b->cellPoint(id);
    return std::nullopt;
  }
  return BasePopup::popupTarget(name);
}

MoveNodeClasses& moveNodeClasses() {
  // Built on first use, so static registrations in other source files can rely on it whatever the
  // initialisation order.
  static MoveNodeClasses instance("dragged-node classes");
  return instance;
}

eng::Node::Ptr makeMoveNode(const std::string& name, const MoveNodeParams& params) {
  const MoveNodeMaker* maker = moveNodeClasses().find(name);
  if (!maker) return nullptr;
  eng::Node::Ptr node;
  MoveNodeMaker fn = *maker;
  eng::engine().guard([&] { node = fn(params); });
  return node;
}

}  // namespace lavira
