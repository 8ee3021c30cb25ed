// PuzzlesItem: a loose piece in a picture puzzle's bar (barId = the puzzle number, id = the
// piece). Dragged out it makes a PuzzlesMove; released, the popup's judgeEvent decides: taken,
// the piece flies into its slot and the cell leaves the bar; refused, the piece falls back.
#pragma once

#include "zk/base_item.h"

namespace lavira {

class PuzzlesPopup;

class PuzzlesItem : public zk::BaseItem {
 public:
  static constexpr const char* kGrid = "floor1/static/popup/puzzles/ui/grid.png";
  static constexpr const char* kMadeSound = "sfx26116037";
  static constexpr const char* kRefusedSound = "sfx26106083";

  explicit PuzzlesItem(const Params& p) : BaseItem(p) {}

  int barId() const { return _barId; }

  void createContent() override;
  void beganEven(float x, float y) override { _isTouch = true; }
  eng::Node::Ptr createMoveNode(float x, float y) override;
  void movedEven(float x, float y) override { followFinger(x, y); }
  void endedEven(float x, float y) override;

  PuzzlesPopup* puzzlesPopup() const;
};

}  // namespace lavira
