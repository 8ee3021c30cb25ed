// PuzzlesBase: one page of the picture puzzles, the board of puzzle `_id` (1 to 5) with its 12
// slots. A piece released within 100 of its own slot is taken and flies in; PUZZLES_CONFIG is
// written at once, so the board shows its placed pieces again whenever the popup is reopened
// during the run. The twelfth piece starts the celebration, and 1.1 s later the popup turns to
// the next unfinished puzzle.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "app/lavira/node/popup/PuzzlesMove.h"
#include "com/DataConfigLavira.h"
#include "engine/sprite.h"
#include "zk/sprite_touch.h"

namespace lavira {

class PuzzlesPopup;
class PuzzlesDot;

class PuzzlesBase : public zk::SpriteTouch {
 public:
  using Ptr = std::shared_ptr<PuzzlesBase>;

  static constexpr const char* kFolder = "floor1/static/popup/puzzles/";
  static constexpr const char* kBackground = "floor1/static/popup/puzzles/ui/bg.png";
  static constexpr const char* kLines = "floor1/static/popup/puzzles/ui/line.png";
  static constexpr const char* kDoneSound = "sfx26116093";
  static constexpr const char* kParticle = "pintujililz";
  static constexpr int kGuideOpacity = 120;
  static constexpr float kTakeDistance = 100;
  // Slot centres in the board's space, pieces 1 to 12 in rows of four from the top.
  static constexpr std::array<eng::Vec2, kPiecesPerPuzzle> kSlots{{{97.3f, 318.2f},
                                                                  {203.3f, 303.7f},
                                                                  {310.7f, 304.1f},
                                                                  {433.1f, 318.1f},
                                                                  {82.8f, 212.4f},
                                                                  {203.1f, 183.3f},
                                                                  {339.5f, 183.2f},
                                                                  {447.3f, 212.f},
                                                                  {97.6f, 93.8f},
                                                                  {203.5f, 79.6f},
                                                                  {310.8f, 79.5f},
                                                                  {433.1f, 94.f}}};

  struct Params {
    eng::Node* layer = nullptr;
    int id = 1;
    float px = 0;
    PuzzlesPopup* popup = nullptr;
  };
  // Makes the board and builds it (pictures, slot markers, placed pieces).
  static Ptr create(const Params& p);
  explicit PuzzlesBase(const Params& p);

  int _id = 1;
  float _px = 0;
  std::vector<PuzzlesMove::Ptr> _puzlesTb;  // the slot markers
  int _successNum = 0;
  bool _canTouch = true;
  eng::Sprite::Ptr _complete;
  // Set by the popup.
  std::weak_ptr<PuzzlesDot> _dot;
  std::weak_ptr<eng::Node> _bar;
  int _index = 1;
  int _tbOrder = 1;

  void onEnterTransitionFinish() { initData(); }
  void initData();
  // Piece `id` released as `moveItem`, from bar cell `item` (may be null): true when taken.
  bool judgeRight(int id, const std::shared_ptr<PuzzlesMove>& moveItem, eng::Node* item);
  void addSuccessNum();
  void subSuccessNum();
  bool judgeSuccess();
  // PUZZLES_CONFIG's flag of piece `index` of this puzzle.
  void setConfig(int index, bool result);
  void successExcitation();
  void showOver();
  void hideComplete();

  // Slot `id`'s world point; nullopt out of range.
  std::optional<eng::Vec2> slotWorld(int id) const;
  bool showingComplete() const { return _complete && _complete->isVisible(); }
  // Piece numbers on the board (flown in, not lifted), in piece order.
  std::vector<int> placedPieces() const;

 private:
  void render();
  PuzzlesPopup* popup() const;
  std::weak_ptr<eng::Node> popup_, layer_, streamer_;
};

}  // namespace lavira
