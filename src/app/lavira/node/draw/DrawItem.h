// DrawItem: a cell of the drawing popup's bars (1 pens, 2 and 3 pictures). Dragged out it makes
// a DrawPen (bar 1) or a DrawMove at scale 1.1 (bars 2, 3); released, it hands the node to the
// bar handler and refreshes its bar; a tap selects its option.
#pragma once

#include "app/lavira/node/popup/OptionBarPopup.h"
#include "zk/base_item.h"

namespace lavira {

// What a drawing pen offers the pen cells while a cell drags it (the drawing board's DrawPen).
class PenStroke {
 public:
  virtual ~PenStroke() = default;
  eng::Vec2 _touchPos;
  virtual void onTouchMoved(float x, float y) = 0;
};

class DrawItem : public zk::BaseItem {
 public:
  static constexpr const char* kTouchedGrid = "floor1/static/popup/cake/ui/grid2.png";
  static constexpr const char* kRefusedSound = "sfx26106083";

  explicit DrawItem(const Params& p) : BaseItem(p) {}

  bool _canMove = true;
  bool _isWork = false;

  void createContent() override;
  void beganEven(float x, float y) override;
  eng::Node::Ptr createMoveNode(float x, float y) override;
  void movedEven(float x, float y) override;
  void endedEven(float x, float y) override;
  void endedEvenAll(float x, float y) override;

  OptionBarPopup* optionPopup() const { return dynamic_cast<OptionBarPopup*>(popup()); }

 private:
  bool firstMove_ = true;
};

}  // namespace lavira
