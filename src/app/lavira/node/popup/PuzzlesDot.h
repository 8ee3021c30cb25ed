// PuzzlesDot: a page's dot under the puzzle window: marked while its page is in front, with a
// star once its puzzle is complete.
#pragma once

#include "engine/sprite.h"

namespace lavira {

class PuzzlesPopup;

class PuzzlesDot : public eng::Sprite {
 public:
  static constexpr const char* kDot = "floor1/static/popup/puzzles/ui/dot.png";
  static constexpr const char* kFrontDot = "floor1/static/popup/puzzles/ui/dot_front.png";
  static constexpr const char* kDoneMark = "floor1/static/popup/puzzles/ui/dot_done.png";

  PuzzlesDot(int index, PuzzlesPopup* popup);

  int _index;
  eng::Sprite::Ptr _done;

  void setDotColor();    // in front
  void resetDotColor();
  void setDotType();     // complete
  void resetDotType();
  bool isFront() const { return front_; }
  bool isComplete() const { return _done->isVisible(); }

 private:
  bool front_ = false;
};

}  // namespace lavira
