// DrawPopup: the drawing board in a popup. The board `_drawBoard` in the middle, the pen bar
// (bar 1: six crayons and the eraser) left of it and two bars of pictures (bars 2 and 3, six
// each) right of it, all DrawScrollview bars of four cells showing. One current pen `_pen` at
// most: a pen dragged onto the board or picked by a tap on its cell; a finger on the board
// draws with it. A picture released over the board is stamped there. Closing writes the drawing
// to the stored drawing number 1, which the next opening starts from. Opened by the main
// layer's loadDrawPopup (docs/popups-and-bars.md, "Drawing board").
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lavira/node/draw/Draw.h"
#include "app/lavira/node/draw/DrawItem.h"
#include "app/lavira/node/draw/DrawPen.h"
#include "app/lavira/node/draw/DrawScrollview.h"
#include "app/lavira/node/popup/OptionBarPopup.h"

namespace lavira {

class DrawPopup : public OptionBarPopup {
 public:
  static constexpr const char* TAG = "DrawPopup";
  static constexpr const char* kFrame = "floor1/static/popup/draw/ui/frame.png";
  static constexpr const char* kGrid = "floor1/static/popup/draw/ui/grid.png";
  static constexpr int kStoredNumber = 1;  // the one stored drawing
  static constexpr int kPictures = 6;       // in each of bars 2 and 3
  static constexpr int kShowNum = 4;
  // Places in the frame (its own space, origin at the lower left).
  static constexpr eng::Vec2 kBoardAt{435, 240};
  static constexpr eng::Vec2 kPenBarAt{80, 240};
  static constexpr eng::Vec2 kPictureBarAt[2]{{790, 240}, {920, 240}};
  static constexpr int kBoardZ = 10, kBarZ = 20;

  DrawPopup(std::string frameName, eng::Node* layer);

  eng::Node* _layer = nullptr;
  Draw::Ptr _drawBoard;
  std::weak_ptr<DrawPen> _pen;
  std::vector<std::shared_ptr<DrawScrollview>> _bars;
  std::optional<int> _inComingIndex;

  void onRender() override;
  void quit() override;
  void onCleanup() override;

  std::optional<bool> uiEvent(int barId, int id, const eng::Node::Ptr& moveNode) override;
  void updateTouchItem(int barId, std::optional<int> id = std::nullopt) override;
  std::vector<zk::BaseScrollview*> optionBars() const override;

  // The current pen while it is alive (in the popup), else null.
  DrawPen* livePen() const;
  // A new pen of number id for this board (not yet attached), or null for an unknown number.
  DrawPen::Ptr makePen(int id);
  // Makes `pen` the current pen; the one before quits.
  void setPen(const DrawPen::Ptr& pen);

  // Writes the drawing to the stored drawing's file (beside it, then renamed over it); false,
  // reported, when it cannot be written: the file there is kept whole.
  bool saveDrawing();
  bool saved() const { return saved_; }

  std::string popupKind() const override { return TAG; }
  zk::Json popupState() const override;
  // "board:X,Y": a point of the board's own space (origin at its lower left).
  std::optional<eng::Vec2> popupTarget(const std::string& name) const override;

 private:
  std::shared_ptr<DrawItem> makeCell(int barId, int id);
  bool overBoard(eng::Vec2 world) const;
  bool saved_ = false;
};

}  // namespace lavira
