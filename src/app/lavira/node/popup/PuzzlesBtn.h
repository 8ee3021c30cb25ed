// PuzzlesBtn: a page button beside the puzzle window. Pressed while the popup's `_canTouch` is
// true, it cancels a pending advance and turns the carousel one page: "left" by +1 (the page on
// the left comes in), "right" by -1.
#pragma once

#include <memory>
#include <string>

#include "zk/sprite_touch.h"

namespace lavira {

class PuzzlesPopup;

class PuzzlesBtn : public zk::SpriteTouch {
 public:
  static constexpr const char* kPicture = "floor1/static/popup/puzzles/ui/btn.png";

  PuzzlesBtn(PuzzlesPopup* popup, eng::Vec2 pos, float scaleSize, std::string dir);

  std::string _dir;
  float _scaleSize = 1;
  int turn() const { return _dir == "left" ? 1 : -1; }

  bool onTouchBegan(float x, float y, eng::Touch& touch) override;

 private:
  std::weak_ptr<eng::Node> popup_;
};

}  // namespace lavira
