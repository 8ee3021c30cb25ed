// What a mini-game popup with option bars offers the cells of its bars (DrawItem, CakeItem,
// PuzzlesItem): the bar handlers "ui<bar>Event" as one virtual call by bar number, the bar
// refresh, `_canTouch`, and the classes of the nodes a cell drags out (DrawPen, DrawMove,
// CakeMove, registered by the games that make them). Scripts reach a cell by `popup:cell:B:N`.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zk/base_scrollview.h"
#include "zk/popup.h"
#include "zk/registry.h"

namespace lavira {

class OptionBarPopup : public zk::BasePopup {
 public:
  using BasePopup::BasePopup;

  bool _canTouch = true;    // taps are passed on only while it is true
  std::weak_ptr<eng::Node> _cake;  // the cake popup's cake (CakeItem's cream cells use it)

  // The handler of bar `barId`: with a dragged node, true when the popup took it (the node is
  // then the popup's); with none (a tap), selects option `id`. nullopt: the popup has no
  // handler for that bar, which counts as a refusal.
  virtual std::optional<bool> uiEvent(int barId, int id, const eng::Node::Ptr& moveNode) { return std::nullopt; }
  // Refreshes bar `barId`'s cells so that they show which option is in use.
  virtual void updateTouchItem(int barId, std::optional<int> id = std::nullopt) {}

  // The bars shown to scripts, by bar number.
  virtual std::vector<zk::BaseScrollview*> optionBars() const { return {}; }
  // "cell:B:N": option N's cell in bar B, when that bar is shown, scrolled into view.
  std::optional<eng::Vec2> popupTarget(const std::string& name) const override;
};

// The classes of dragged nodes, by name; a cell whose class is not registered drags nothing.
struct MoveNodeParams {
  int barId = 1;
  int id = 1;
  OptionBarPopup* popup = nullptr;
  eng::Node* layer = nullptr;
};
using MoveNodeMaker = std::function<eng::Node::Ptr(const MoveNodeParams&)>;

// A class registered twice is reported and the first maker kept (zk/registry.h).
using MoveNodeClasses = zk::Registry<MoveNodeMaker>;
MoveNodeClasses& moveNodeClasses();
// The node of a registered class, or null when the class is missing or its maker failed.
eng::Node::Ptr makeMoveNode(const std::string& name, const MoveNodeParams& params);

}  // namespace lavira
