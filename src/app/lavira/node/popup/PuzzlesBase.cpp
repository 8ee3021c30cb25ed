/*
 * Builds one puzzle's board and tracks its progress twice: PUZZLES_CONFIG changes the moment a
 * piece is taken or lifted, while _successNum rises only when the flight into the slot ends.
 * judgeRight accepts a released piece and passes it to PuzzlesMove::putOn, which calls back
 * addSuccessNum on landing. The count that completes the puzzle runs successExcitation, which
 * locks the board and asks the popup to advance; showOver unlocks it afterwards. The popup, the
 * layer and the dot are held weakly, so each use checks that they still exist.
 */
#include "app/lavira/node/popup/PuzzlesBase.h"

#include <cmath>

#include "app/lavira/node/popup/PuzzlesDot.h"
#include "app/lavira/node/popup/PuzzlesPopup.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "zk/base_item.h"
#include "zk/sound.h"
#include "zk/tool.h"

namespace lavira {

namespace {
std::string folderOf(int puzzle) { return std::string(PuzzlesBase::kFolder) + std::to_string(puzzle) + "/"; }
bool validPiece(int id) { return id >= 1 && id <= kPiecesPerPuzzle; }
}  // namespace

// Building is a separate step because render gives the board to its placed pieces, which take
// weak_from_this: inside the constructor that would still be empty.
PuzzlesBase::Ptr PuzzlesBase::create(const Params& p) {
  auto board = std::make_shared<PuzzlesBase>(p);
  board->render();
  return board;
}

PuzzlesBase::PuzzlesBase(const Params& p) : _id(p.id), _px(p.px) {
  // _id - 1 indexes PUZZLES_CONFIG throughout, so an id out of range is replaced here, before
  // anything reads it.
  if (_id < 1 || _id > kPuzzleCount) {
    eng::engine().reportError("PuzzlesBase: no puzzle " + std::to_string(_id) + "; puzzle 1 shown");
    _id = 1;
  }
  if (p.popup) popup_ = p.popup->weak_from_this();
  if (p.layer) layer_ = p.layer->weak_from_this();
}

PuzzlesPopup* PuzzlesBase::popup() const { return dynamic_cast<PuzzlesPopup*>(popup_.lock().get()); }

void PuzzlesBase::render() {
  const std::string folder = folderOf(_id);
  // The faint guide of the whole picture gives the board its size.
  auto guide = eng::Sprite::create(folder + "0_1.png");
  setContentSize(guide->contentSize());
  const eng::Vec2 centre{contentSize().width / 2, contentSize().height / 2};
  guide->setPosition(centre);
  guide->setOpacity(kGuideOpacity);
  addChild(guide, 0);
  auto bg = eng::Sprite::create(kBackground);
  bg->setPosition(centre);
  bg->setColor({128, 128, 128});
  addChild(bg, -1);
  auto base = eng::Sprite::create(folder + "13.png");
  base->setPosition(centre);
  addChild(base, 0);
  _complete = eng::Sprite::create(folder + "complete.png");
  _complete->setPosition(centre);
  _complete->setVisible(false);
  addChild(_complete, 2);
  auto lines = eng::Sprite::create(kLines);
  lines->setPosition(centre);
  addChild(lines, 3);

  PuzzlesPopup* pp = popup();
  for (int i = 1; i <= kPiecesPerPuzzle; ++i) {
    // Markers are never shown; they are children of the board so that slotWorld gives the right
    // point wherever the page has been moved.
    auto marker = std::make_shared<PuzzlesMove>(PuzzlesMove::Params{_id, i, pp});
    marker->setPosition(kSlots[i - 1]);
    marker->setVisible(false);
    marker->unbindTouch();
    addChild(marker, PuzzlesMove::kPlacedZ);
    _puzlesTb.push_back(marker);
  }
  eng::Node* layer = layer_.lock().get();
  for (int i = 1; i <= kPiecesPerPuzzle; ++i) {
    // Pieces placed earlier go straight into their slots and are counted without judgeSuccess, so
    // reopening a finished puzzle doesn't celebrate again.
    if (!PUZZLES_CONFIG[_id - 1][i - 1]) continue;
    auto piece = std::make_shared<PuzzlesMove>(PuzzlesMove::Params{_id, i, pp, this, layer});
    piece->setPosition(kSlots[i - 1]);
    piece->_canTouch = true;
    addChild(piece, PuzzlesMove::kPlacedZ);
    ++_successNum;
  }
}

// Lights the star of a puzzle that was already complete when opened. The popup sets _dot after
// create, so render can't do it.
void PuzzlesBase::initData() {
  if (_successNum < kPiecesPerPuzzle) return;
  if (auto dot = _dot.lock()) dot->setDotType();
}

std::optional<eng::Vec2> PuzzlesBase::slotWorld(int id) const {
  if (!validPiece(id) || _puzlesTb.size() != kPiecesPerPuzzle) return std::nullopt;
  return _puzlesTb[id - 1]->worldPosition();
}

bool PuzzlesBase::judgeRight(int id, const std::shared_ptr<PuzzlesMove>& moveItem, eng::Node* item) {
  if (!validPiece(id)) {
    eng::engine().reportError("PuzzlesBase: no piece " + std::to_string(id) + " in puzzle " + std::to_string(_id));
    return false;
  }
  if (!moveItem) return false;
  const eng::Vec2 at = moveItem->worldPosition();
  // The dereference holds a value: the id was checked above and render made a marker for each
  // piece.
  const eng::Vec2 slot = *slotWorld(id);
  // Only the piece's own slot counts; the margin absorbs float noise of the transforms.
  const double d = std::hypot(double(at.x) - slot.x, double(at.y) - slot.y);
  // A piece released 60 across and 80 down from its slot is exactly 100 away and still taken.
  if (d > kTakeDistance + 1e-3) return false;
  // The flag is written before the flight, so a popup closed in mid-flight still shows the piece
  // in place next time.
  setConfig(id, true);
  if (auto* cell = dynamic_cast<zk::BaseItem*>(item)) cell->removeSelf();
  moveItem->putOn(this, slot, _puzlesTb[id - 1]->position());
  return true;
}

// Called by putOn when a piece lands; the cap keeps the count within the number of pieces.
void PuzzlesBase::addSuccessNum() {
  if (_successNum < kPiecesPerPuzzle) ++_successNum;
  judgeSuccess();
}

// Called when a placed piece is lifted: the puzzle is no longer complete, so its star goes out at
// once.
void PuzzlesBase::subSuccessNum() {
  if (_successNum > 0) --_successNum;
  if (auto dot = _dot.lock()) dot->resetDotType();
}

bool PuzzlesBase::judgeSuccess() {
  if (_successNum < kPiecesPerPuzzle) return false;
  successExcitation();
  return true;
}

void PuzzlesBase::setConfig(int index, bool result) {
  if (!validPiece(index)) {
    eng::engine().reportError("PuzzlesBase: no piece " + std::to_string(index) + " in puzzle " + std::to_string(_id));
    return;
  }
  PUZZLES_CONFIG[_id - 1][index - 1] = result;
}

void PuzzlesBase::successExcitation() {
  zk::soundEffect.playEffect(kDoneSound);
  // Keeps placed pieces from being lifted during the celebration, as PuzzlesMove::isTouchOn asks
  // this flag.
  _canTouch = false;
  _complete->setVisible(true);
  if (auto dot = _dot.lock()) dot->setDotType();
  // A puzzle can be completed again after a piece was lifted, so an earlier streak is removed
  // before a new one starts.
  if (auto old = streamer_.lock()) old->removeFromParent();
  streamer_ = zk::Tool.createStreamer(_complete.get(), 1, 0.08f, -1, 1);
  if (auto particle = zk::Tool.createParticle(kParticle, this, 99999))
    particle->setPosition(contentSize().width / 2, contentSize().height / 2);
  // The board may be gone when the delay ends, so the callback holds it weakly.
  std::weak_ptr<eng::Node> weak = weak_from_this();
  if (PuzzlesPopup* pp = popup())
    pp->delayNextPuzzle(_tbOrder, [weak] {
      if (auto self = std::dynamic_pointer_cast<PuzzlesBase>(weak.lock())) self->showOver();
    });
}

void PuzzlesBase::showOver() {
  _canTouch = true;
  hideComplete();
}

void PuzzlesBase::hideComplete() {
  if (_complete) _complete->setVisible(false);
  // The streak sweeps for ever: it goes with the picture.
  if (auto s = streamer_.lock()) s->removeFromParent();
  streamer_.reset();
}

// Read from the flags, so a piece still flying in is listed although _successNum doesn't count it
// yet.
std::vector<int> PuzzlesBase::placedPieces() const {
  std::vector<int> out;
  for (int i = 1; i <= kPiecesPerPuzzle; ++i)
    if (PUZZLES_CONFIG[_id - 1][i - 1]) out.push_back(i);
  return out;
}

}  // namespace lavira
