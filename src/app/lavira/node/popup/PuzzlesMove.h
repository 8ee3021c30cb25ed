// PuzzlesMove: a puzzle piece (barId = the puzzle number, id = the piece). Used three ways: as a
// hidden slot marker on a board, as the piece a bar cell drags out (its touch off; the cell moves
// it), and as a placed piece on its board, which the child may take off again while the board
// allows: then its flag is cleared, the count lowered and, unless it is dropped within 100 of its
// slot again, it goes back into the page's bar.
#pragma once

#include <memory>

#include "engine/math.h"
#include "zk/sprite_touch.h"

namespace lavira {

class PuzzlesBase;
class PuzzlesPopup;

class PuzzlesMove : public zk::SpriteTouch {
 public:
  using Ptr = std::shared_ptr<PuzzlesMove>;
  static constexpr double kFlySeconds = 0.2;
  static constexpr int kPlacedZ = 1;

  struct Params {
    int barId = 1;
    int id = 1;
    PuzzlesPopup* popup = nullptr;
    PuzzlesBase* puzzle = nullptr;  // the board, for pieces on a board
    eng::Node* layer = nullptr;     // where a piece taken off a board is dragged
  };
  // The piece picture of puzzle p, piece i.
  static std::string picture(int barId, int id);

  explicit PuzzlesMove(const Params& p);

  int _barId = 1;
  int _id = 1;
  bool _canTouch = false;  // a placed piece that may be taken off

  // Brings the piece into its slot: onto the board, a 0.2 s flight to `local` (board space),
  // then counted (the board's addSuccessNum).
  void putOn(PuzzlesBase* board, eng::Vec2 world, eng::Vec2 local);
  bool flying() const { return flying_; }
  bool lifted() const { return lifted_; }

  bool isTouchOn(eng::Vec2 world) const override;
  bool onTouchBegan(float x, float y, eng::Touch& touch) override;
  void onTouchMoved(float x, float y, eng::Touch& touch) override;
  void onTouchEnded(float x, float y, eng::Touch& touch) override;

  PuzzlesBase* puzzle() const;

 private:
  std::weak_ptr<eng::Node> popup_, puzzle_, layer_;
  bool flying_ = false;
  bool lifted_ = false;
  int finger_ = -1;
  eng::Vec2 grab_;  // piece position minus finger, layer space
};

}  // namespace lavira
