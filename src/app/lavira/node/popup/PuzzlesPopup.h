// PuzzlesPopup: the five picture puzzles as pages of a carousel behind a window in the frame,
// 800 apart, unfinished puzzles first. Beside the window each page has its own bar of loose
// pieces in shuffled order; left and right buttons turn the pages, dots show which page is in
// front and which puzzles are complete. Opened by the main layer's loadPuzzlesPopup.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/lavira/node/popup/OptionBarPopup.h"
#include "app/lavira/node/popup/PuzzlesBase.h"
#include "app/lavira/node/popup/PuzzlesBtn.h"
#include "app/lavira/node/popup/PuzzlesDot.h"
#include "app/lavira/node/popup/PuzzlesItem.h"
#include "engine/action.h"
#include "engine/clipping_node.h"

namespace lavira {

class Main;

class PuzzlesPopup : public OptionBarPopup {
 public:
  static constexpr const char* TAG = "PuzzlesPopup";
  static constexpr float PAGECW = 800;
  static constexpr int kPages = kPuzzleCount;
  static constexpr const char* kFrame = "floor1/static/popup/puzzles/ui/frame.png";
  static constexpr const char* kWindow = "floor1/static/popup/puzzles/1/0.png";
  static constexpr eng::Vec2 kWindowCentre{330, 222};
  static constexpr eng::Vec2 kBarAt{725, 223.5f};
  static constexpr eng::Size kBarSize{108, 377};
  static constexpr int kBarZ = 50, kButtonZ = 2000, kFrontZ = 110, kBackZ = 100;
  static constexpr double kTurnSeconds = 0.4, kTurnRest = 0.1, kBarSeconds = 0.2, kAdvanceSeconds = 1.1;
  static constexpr const char* kOpenSound = "sfx26109015";
  static constexpr const char* kCloseSound = "sfx26106066";
  static constexpr const char* kTurnSound = "sfx26116041";

  PuzzlesPopup(std::string frameName, eng::Node* layer, float size = 1);

  eng::Node* _layer = nullptr;
  float _size = 1;
  eng::ClippingNode::Ptr _mclip;
  eng::Vec2 _inSreenPos = kWindowCentre;
  std::vector<int> _orderIdTb;
  std::vector<PuzzlesBase::Ptr> _pages;
  std::vector<std::shared_ptr<zk::BaseScrollview>> _bars;
  std::vector<std::shared_ptr<PuzzlesDot>> _dots;
  std::vector<std::shared_ptr<PuzzlesBtn>> _btns;
  std::weak_ptr<PuzzlesBase> _inScreenpage;
  int _inSreenId = 0;
  eng::ActionHandle _delayNextAct;

  // Base hooks.
  void onRender() override;
  void loadDisplay() override;
  void playPopupSnd(bool isEnd = false) override;
  void afterQuit() override;
  void onEnterTransitionFinish() override;

  // Incomplete puzzles in number order, then the complete ones.
  static std::vector<int> getIdOrderTb();
  // Drop handler of the piece cells: the answer of the board of puzzle barId.
  bool judgeEvent(int id, const std::shared_ptr<PuzzlesMove>& moveItem, int barId, eng::Node* item);
  // A new cell for piece `index` of puzzle `barId`, growing into that puzzle's bar.
  void addNewItem(int barId, int index);
  void pageChange(int turnNum);
  void setDotGray(PuzzlesDot* dot);
  void onUiButton(int index);
  void delayNextPuzzle(int tbOrder, std::function<void()> callback);
  std::optional<int> getNextPuzzle(int nowIndex);
  void stopDelayNextPuzzle();
  bool advancePending() const { return _delayNextAct.isRunning(); }
  bool turning() const { return turning_; }

  // The window contains a world point (its stencil's picture).
  bool inWindow(eng::Vec2 world) const;
  PuzzlesBase* board(int puzzle) const;
  zk::BaseScrollview* barOf(int puzzle) const;
  PuzzlesBase* front() const { return _inScreenpage.lock().get(); }

  std::string popupKind() const override { return TAG; }
  zk::Json popupState() const override;
  std::optional<eng::Vec2> popupTarget(const std::string& name) const override;
  std::vector<zk::BaseScrollview*> optionBars() const override;

  // The offset of piece i's picture in its cell, puzzle p.
  static eng::Vec2 cellOffset(int puzzle, int piece);
  std::shared_ptr<PuzzlesItem> makeCell(int puzzle, int piece);

 private:
  bool turning_ = false;
};

}  // namespace lavira
