/*
 * Runs the puzzle carousel: onRender makes a board, a dot and a bar of loose pieces for each
 * puzzle, in an order fixed for this opening. Each board has a fixed list position, _tbOrder, and
 * a ring position, _index, where 1 is the page in the window; pageChange shifts the ring and swaps
 * the bars to match. A released piece goes through judgeEvent to its board, and a completed board
 * calls delayNextPuzzle, which turns to the next unfinished page unless a button cancels it.
 * _canTouch stays false while pages slide, which blocks both buttons and placed pieces.
 */
#include "app/lavira/node/popup/PuzzlesPopup.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "app/lavira/layer/MainLayer.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/globals.h"
#include "zk/sound.h"

namespace lavira {

namespace {

// Page x by list position, 1 in the window.
constexpr std::array<float, kPuzzleCount> kPageX{330, 330 + 800, 330 + 1600, 330 - 1600, 330 - 800};
constexpr float kPageY = 222;

// Offsets of the piece pictures in their cells: puzzle 1, and puzzles 2 to 5.
constexpr std::array<eng::Vec2, kPiecesPerPuzzle> kOffsetsFirst{
    {{9, -3}, {3, -7}, {-3, -5}, {-3, -3}, {3, 0}, {3, -5}, {9, -5}, {3, 0}, {9, 0}, {3, -3}, {-3, -3}, {-3, 0}}};
constexpr std::array<eng::Vec2, kPiecesPerPuzzle> kOffsetsOther{
    {{9, -3}, {3, -3}, {-4, -5}, {-4, -3}, {3, 0}, {3, -5}, {10, -5}, {3, 0}, {9, 0}, {3, -3}, {-3, -3}, {-4, 0}}};

bool validPuzzle(int p) { return p >= 1 && p <= kPuzzleCount; }
bool validPiece(int i) { return i >= 1 && i <= kPiecesPerPuzzle; }

// (index + turn) mod 5, with 0 read as 5, for turns of either sign.
int ringIndex(int index, int turn) {
  // The remainder of a negative number is negative or zero in C++, hence the second step: index 2
  // turned by -3 gives -1, then 4; index 1 turned by -1 gives 0, read as 5.
  const int m = ((index + turn) % kPuzzleCount + kPuzzleCount) % kPuzzleCount;
  return m == 0 ? kPuzzleCount : m;
}

}  // namespace

PuzzlesPopup::PuzzlesPopup(std::string frameName, eng::Node* layer, float size)
    : OptionBarPopup(std::move(frameName)), _layer(layer), _size(size) {
  setName(TAG);
  _frameScale = size;
}

void PuzzlesPopup::loadDisplay() {
  BasePopup::loadDisplay();
  if (!_frame) return;
  // The two 250s cancel out, so the frame lands at (w_2, h_2).
  const float yOffset = zk::V.h_2 - 250;
  _frame->setPosition(zk::V.w_2, 250 + yOffset);
}

void PuzzlesPopup::playPopupSnd(bool isEnd) { zk::soundEffect.playEffect(isEnd ? kCloseSound : kOpenSound); }

void PuzzlesPopup::afterQuit() { zk::setStepName("puzzlesPopupEnd"); }

eng::Vec2 PuzzlesPopup::cellOffset(int puzzle, int piece) {
  // Callers pass pieces counted from 1, while the tables count from 0.
  if (!validPiece(piece)) return {};
  return (puzzle == 1 ? kOffsetsFirst : kOffsetsOther)[piece - 1];
}

// The cell's barId is the puzzle number; judgeEvent later uses it to find the board. Used both for
// the first filling of a bar and for pieces that return to it.
std::shared_ptr<PuzzlesItem> PuzzlesPopup::makeCell(int puzzle, int piece) {
  zk::BaseItem::Params p;
  p.imgName = PuzzlesItem::kGrid;
  p.image = std::string(PuzzlesBase::kFolder) + std::to_string(puzzle) + "/" + std::to_string(piece) + "_1.png";
  p.id = piece;
  p.barId = puzzle;
  p.popup = this;
  p.offsetP = cellOffset(puzzle, piece);
  return zk::BaseItem::create<PuzzlesItem>(p);
}

// Unfinished puzzles come first, each group in number order: with 1 and 3 complete the result is
// 2, 4, 5, 1, 3.
std::vector<int> PuzzlesPopup::getIdOrderTb() {
  std::vector<int> open, done;
  for (int p = 1; p <= kPuzzleCount; ++p) {
    const auto& flags = PUZZLES_CONFIG[p - 1];
    (std::all_of(flags.begin(), flags.end(), [](bool f) { return f; }) ? done : open).push_back(p);
  }
  open.insert(open.end(), done.begin(), done.end());
  return open;
}

void PuzzlesPopup::onRender() {
  BasePopup::onRender();
  if (!_frame) return;
  // Taken once per opening: finishing a puzzle later doesn't move its page, so _tbOrder stays
  // valid.
  _orderIdTb = getIdOrderTb();
  loadButton();

  auto stencil = eng::Sprite::create(kWindow);
  stencil->setPosition(kWindowCentre);
  _mclip = eng::ClippingNode::create(stencil);
  _mclip->setAlphaThreshold(0).setInverted(false);
  // Anchored at its corner and as large as the frame, the clip lets page positions be given in the
  // frame's coordinates.
  _mclip->setAnchorPoint({0, 0});
  _mclip->setContentSize(_frame->contentSize());
  _frame->addChild(_mclip, 1);

  for (int pos = 1; pos <= kPages; ++pos) {
    const int puzzle = _orderIdTb[pos - 1];
    auto board = PuzzlesBase::create({_layer, puzzle, kPageX[pos - 1], this});
    board->setPosition(kPageX[pos - 1], kPageY);
    board->_index = pos;
    board->_tbOrder = pos;
    _mclip->addChild(board, kBackZ);
    _pages.push_back(board);

    auto dot = std::make_shared<PuzzlesDot>(pos, this);
    dot->setScale(0.5f);
    dot->setPosition(260 + 30.f * static_cast<float>(pos - 1), 12);
    _frame->addChild(dot, 10);
    _dots.push_back(dot);
    // Linked only after the board was built, so the star of a finished puzzle waits for initData.
    board->_dot = dot;

    std::vector<int> loose;
    for (int i = 1; i <= kPiecesPerPuzzle; ++i)
      if (!PUZZLES_CONFIG[puzzle - 1][i - 1]) loose.push_back(i);
    std::shuffle(loose.begin(), loose.end(), eng::engine().rng());
    // The bar's id is the puzzle number, not the list position: barOf and the "cell:B:N" targets
    // look it up that way.
    zk::BaseScrollview::Params bp{kBarSize, {}, 4, false, puzzle};
    for (int i : loose) bp.items.push_back(makeCell(puzzle, i));
    auto bar = zk::BaseScrollview::create<zk::BaseScrollview>(std::move(bp));
    bar->setPosition(kBarAt);
    _frame->addChild(bar, kBarZ);
    _bars.push_back(bar);
    board->_bar = bar;

    // An exact float comparison: kPageX's first entry and _inSreenPos.x must stay the same number,
    // or no page would be marked as in front.
    if (kPageX[pos - 1] == _inSreenPos.x) {
      board->setLocalZOrder(kFrontZ);
      _inScreenpage = board;
      _inSreenId = puzzle;
      dot->setDotColor();
    }
  }

  auto left = std::make_shared<PuzzlesBtn>(this, eng::Vec2{60, 230}, 1, "left");
  left->setFlipX(true);
  left->setAnchorPoint({1, 0.5f});
  _frame->addChild(left, kButtonZ);
  auto right = std::make_shared<PuzzlesBtn>(this, eng::Vec2{600, 230}, 1, "right");
  right->setAnchorPoint({0, 0.5f});
  _frame->addChild(right, kButtonZ);
  // popupTarget relies on this order, left first.
  _btns = {left, right};
  // Only the front page's bar from the start: the bars lie on top of each other, and another
  // page's bar would take pieces for a board that is not in the window.
  onUiButton(1);
  zk::setStepName("puzzlesPopupBegin");
}

void PuzzlesPopup::onEnterTransitionFinish() {
  for (auto& b : _pages) b->onEnterTransitionFinish();
  // The page in front (1 unless a button turned it during the opening).
  onUiButton(front() ? front()->_tbOrder : 1);
}

PuzzlesBase* PuzzlesPopup::board(int puzzle) const {
  for (auto& b : _pages)
    if (b->_id == puzzle) return b.get();
  return nullptr;
}

// Looks up by puzzle number, unlike onUiButton, which takes a list position.
zk::BaseScrollview* PuzzlesPopup::barOf(int puzzle) const {
  for (auto& b : _bars)
    if (b->_id == puzzle) return b.get();
  return nullptr;
}

// Tests the stencil's own alpha rather than a rectangle, so touches follow the window's visible
// shape.
bool PuzzlesPopup::inWindow(eng::Vec2 world) const {
  if (!_mclip || !_mclip->stencil()) return false;
  return !_mclip->stencil()->isTransparentAt(_mclip->convertToNodeSpace(world));
}

bool PuzzlesPopup::judgeEvent(int id, const std::shared_ptr<PuzzlesMove>& moveItem, int barId, eng::Node* item) {
  // With no piece there is nothing to send back, so this doesn't count as a refusal.
  if (!moveItem) return true;
  PuzzlesBase* b = validPuzzle(barId) ? board(barId) : nullptr;
  if (!b || !validPiece(id)) {
    eng::engine().reportError("PuzzlesPopup: no piece " + std::to_string(id) + " of puzzle " + std::to_string(barId));
    return false;
  }
  return b->judgeRight(id, moveItem, item);
}

// Called when a lifted piece is dropped away from its slot. Its flag was already cleared at the
// lift, so only the cell has to be made.
void PuzzlesPopup::addNewItem(int barId, int index) {
  zk::BaseScrollview* bar = validPuzzle(barId) ? barOf(barId) : nullptr;
  if (!bar || !validPiece(index)) {
    eng::engine().reportError("PuzzlesPopup: no piece " + std::to_string(index) + " of puzzle " + std::to_string(barId));
    return;
  }
  if (bar->item(index)) return;  // already loose
  auto cell = makeCell(barId, index);
  cell->setScale(0);
  bar->addItemFromScrollView(cell);
}

// Leaves exactly one dot marked; with null, every dot becomes unmarked.
void PuzzlesPopup::setDotGray(PuzzlesDot* dot) {
  for (auto& d : _dots)
    if (d.get() != dot) d->resetDotColor();
  if (dot) dot->setDotColor();
}

// Switches bars at once, without animation. `index` is a list position, which works because _bars
// is filled in page order: with the order 2, 4, 5, 1, 3, index 1 shows puzzle 2's bar.
void PuzzlesPopup::onUiButton(int index) {
  for (size_t i = 0; i < _bars.size(); ++i) {
    auto& bar = _bars[i];
    bar->stopAllActions();
    const bool shown = static_cast<int>(i) + 1 == index;
    bar->setVisible(shown);
    bar->setScale(shown ? 1 : 0, 1);
    bar->_canTouch = shown;
  }
}

// Turns by turnNum pages, positive moving them to the right. It doesn't check _canTouch, so
// callers such as the button must do so themselves.
void PuzzlesPopup::pageChange(int turnNum) {
  if (turnNum == 0 || _pages.size() != static_cast<size_t>(kPages)) return;
  zk::soundEffect.playEffect(kTurnSound);
  const float x0 = _inSreenPos.x;
  for (auto& b : _pages) {
    // Line up the pages that will slide past the window on the side they come from.
    if (b->_index != 1) {
      // For a turn of +1 the page with index 5 is set one page width left of the window and slides
      // in, while index 2 waits four widths away. For -1, index 2 is set one width to the right.
      const float x = turnNum > 0 ? x0 - static_cast<float>(kPages - (b->_index - 1)) * PAGECW
                                  : x0 + static_cast<float>(b->_index - 1) * PAGECW;
      b->setPosition(x, kPageY);
    }
    // The index changes only after the position above was worked out from the old one; the loops
    // below need the new one.
    b->_index = ringIndex(b->_index, turnNum);
  }
  for (auto& b : _pages) {
    auto bar = std::dynamic_pointer_cast<zk::BaseScrollview>(b->_bar.lock());
    if (b->_index == 1) {
      setDotGray(b->_dot.lock().get());
      if (bar) {
        bar->stopAllActions();
        bar->setVisible(true);
        std::weak_ptr<PuzzlesBase> weakBoard = b;
        std::weak_ptr<zk::BaseScrollview> weakBar = bar;
        // The incoming bar takes touches only once fully open. Board and bar are held weakly
        // because the popup may close during the animation.
        bar->line({{"scaleTo", kBarSeconds, 1, 1}, {"fn", [weakBoard, weakBar] {
                     auto board = weakBoard.lock();
                     auto br = weakBar.lock();
                     if (!board || !br) return;
                     br->bindTouch();
                     board->_canTouch = true;
                     br->_canTouch = true;
                   }}});
      }
      _inScreenpage = b;
      _inSreenId = b->_id;
      b->setLocalZOrder(kFrontZ);
      // If a button cancelled the advance, showOver never ran, so the finished picture may still
      // be up when the page returns.
      b->hideComplete();
    } else {
      b->_canTouch = false;
      if (bar) {
        // Bars lie on top of each other, so an outgoing one must stop taking touches at once, not
        // when it has shrunk.
        bar->_canTouch = false;
        bar->unbindTouch();
        bar->stopAllActions();
        bar->line({{"scaleTo", kBarSeconds, 0, 1}, {"hide"}});
      }
      b->setLocalZOrder(kBackZ);
    }
  }
  // Holds off the buttons and the placed pieces until the last step of the front page's slide.
  _canTouch = false;
  turning_ = true;
  std::weak_ptr<eng::Node> weak = weak_from_this();
  for (auto& b : _pages) {
    // All pages move by the same distance, so they stay one page width apart while sliding.
    std::vector<eng::Step> steps{{"easing", "backout", eng::Step{"moveBy", kTurnSeconds, eng::Vec2{turnNum * PAGECW, 0}}}};
    // Only the new front page carries the closing step, so the popup is unlocked once per turn,
    // after the slide and a short rest.
    if (b->_index == 1) {
      steps.push_back({"delay", kTurnRest});
      steps.push_back({"fn", [weak] {
                         auto self = std::dynamic_pointer_cast<PuzzlesPopup>(weak.lock());
                         if (!self) return;
                         if (auto f = self->_inScreenpage.lock())
                           if (auto bar = f->_bar.lock()) bar->setScale(1);
                         self->_canTouch = true;
                         self->turning_ = false;
                       }});
    }
    b->stopAllActions();
    b->line(steps);
  }
}

void PuzzlesPopup::delayNextPuzzle(int tbOrder, std::function<void()> callback) {
  // One advance at a time: a second request is dropped together with its callback.
  if (advancePending()) return;
  std::weak_ptr<eng::Node> weak = weak_from_this();
  _delayNextAct = line({{"delay", kAdvanceSeconds}, {"fn", [weak, tbOrder, callback] {
                          auto self = std::dynamic_pointer_cast<PuzzlesPopup>(weak.lock());
                          if (!self) return;
                          // Cleared before turning, so that advancePending is already false and a
                          // later completion can schedule its own advance.
                          self->_delayNextAct = {};
                          self->getNextPuzzle(tbOrder);
                          // Runs even if no unfinished puzzle was found; the board in front is
                          // then unlocked and its finished picture hidden.
                          if (callback) callback();
                        }}});
}

// Searches forward from the given list position and wraps round, without trying that position
// itself. From 4 of 5 it tries 5, 1, 2, 3.
std::optional<int> PuzzlesPopup::getNextPuzzle(int nowIndex) {
  const int n = static_cast<int>(_pages.size());
  if (n == 0 || nowIndex < 1 || nowIndex > n) return std::nullopt;
  for (int k = 1; k < n; ++k) {
    const int pos = (nowIndex - 1 + k) % n + 1;
    if (_pages[pos - 1]->_successNum < kPiecesPerPuzzle) {
      // The sign is reversed because a positive turn brings in earlier pages: from 2 to 3 turns by
      // -1, and from 4 round to 1 by +3, which the ring resolves to the same page.
      pageChange(-(pos - nowIndex));
      return pos;
    }
  }
  return std::nullopt;
}

// The callback is dropped too, so the board stays locked and its finished picture stays up until
// pageChange brings that page to the front again.
void PuzzlesPopup::stopDelayNextPuzzle() {
  _delayNextAct.stop();
  _delayNextAct = {};
}

// "complete" comes from the flags and "showing" from the picture, so a puzzle may be complete here
// while its last piece is still flying.
zk::Json PuzzlesPopup::popupState() const {
  zk::Json boards = zk::Json::object(), bars = zk::Json::object();
  for (auto& b : _pages) {
    const auto placed = b->placedPieces();
    boards[std::to_string(b->_id)] = {{"placed", placed},
                                      {"complete", placed.size() == static_cast<size_t>(kPiecesPerPuzzle)},
                                      {"showing", b->showingComplete()}};
  }
  for (auto& bar : _bars) {
    zk::Json ids = zk::Json::array();
    for (auto& c : bar->_items) ids.push_back(c->_id);
    bars[std::to_string(bar->_id)] = ids;
  }
  return {{"order", _orderIdTb},       {"front", _inSreenId}, {"turning", turning_},
          {"advancePending", advancePending()}, {"boards", boards},     {"bars", bars}};
}

std::optional<eng::Vec2> PuzzlesPopup::popupTarget(const std::string& name) const {
  if ((name == "left" || name == "right") && _btns.size() == 2) {
    const auto& b = _btns[name == "left" ? 0 : 1];
    // A button that isn't in the running scene has no point to offer, so the name is refused
    // rather than passed on.
    if (b->isRunning()) return b->worldBoundingBox().center();
    return std::nullopt;
  }
  if (name.rfind("slot:", 0) == 0) {
    PuzzlesBase* f = front();
    if (!f) return std::nullopt;
    int n = 0;
    char tail = 0;
    // "slot:7" reads one field and passes; "slot:7x" reads two, and "slot:" none, so both are
    // refused.
    if (std::sscanf(name.c_str() + 5, "%d%c", &n, &tail) != 1) return std::nullopt;
    return f->slotWorld(n);
  }
  return OptionBarPopup::popupTarget(name);
}

// Hidden bars are listed as well; OptionBarPopup::popupTarget skips those that don't take touches.
std::vector<zk::BaseScrollview*> PuzzlesPopup::optionBars() const {
  std::vector<zk::BaseScrollview*> out;
  for (auto& b : _bars) out.push_back(b.get());
  return out;
}

// Registers the popup by name during static initialisation. A missing parameter, or one of the
// wrong type, falls back to the default frame or to size 1.
static const PopupRegistration kPuzzlesPopupClass("PuzzlesPopup", [](Main& layer, const zk::Json& params) {
  const std::string frame = params.contains("frameName") && params["frameName"].is_string()
                                ? params["frameName"].get<std::string>()
                                : PuzzlesPopup::kFrame;
  const float size = params.contains("size") && params["size"].is_number() ? params["size"].get<float>() : 1.f;
  return std::static_pointer_cast<zk::BasePopup>(zk::BasePopup::create<PuzzlesPopup>(frame, &layer, size));
});

}  // namespace lavira
