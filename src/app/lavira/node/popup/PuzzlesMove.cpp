/*
 * Moves a puzzle piece between its board and the drag layer. Lifting a placed piece clears its
 * flag and count first, then follows one finger; on release judgeRight either sends it back
 * through putOn or the popup makes a new bar cell for it. The board, popup and layer are weak
 * references, checked at each use.
 */
#include "app/lavira/node/popup/PuzzlesMove.h"

#include "app/lavira/node/popup/PuzzlesBase.h"
#include "app/lavira/node/popup/PuzzlesPopup.h"
#include "engine/actions.h"
#include "zk/globals.h"

namespace lavira {

std::string PuzzlesMove::picture(int barId, int id) {
  return std::string(PuzzlesBase::kFolder) + std::to_string(barId) + "/" + std::to_string(id) + "_2.png";
}

PuzzlesMove::PuzzlesMove(const Params& p) : SpriteTouch(picture(p.barId, p.id)), _barId(p.barId), _id(p.id) {
  setTouchByAlpha(true);  // pieces overlap: only the piece under the finger
  if (p.popup) popup_ = p.popup->weak_from_this();
  if (p.puzzle) puzzle_ = p.puzzle->weak_from_this();
  if (p.layer) layer_ = p.layer->weak_from_this();
}

PuzzlesBase* PuzzlesMove::puzzle() const { return dynamic_cast<PuzzlesBase*>(puzzle_.lock().get()); }

void PuzzlesMove::putOn(PuzzlesBase* board, eng::Vec2 world, eng::Vec2 local) {
  if (!board) return;
  // Keeps the piece alive while it changes parents, when its old parent may hold the last
  // reference.
  auto keep = shared_from_this();
  puzzle_ = board->weak_from_this();
  // A piece already on the board stays where it is, one under another parent is reparented, and
  // only a parentless one is placed from `world`.
  if (parent() != board) {
    if (parent()) reparent(board, kPlacedZ, true);
    else {
      board->addChild(keep, kPlacedZ);
      setPosition(board->convertToNodeSpace(world));
    }
  }
  // Together these keep the piece from being grabbed until it has landed and been counted.
  flying_ = true;
  _canTouch = false;
  stopAllActions();
  std::weak_ptr<eng::Node> weakBoard = board->weak_from_this();
  line({eng::A.union_({{"moveTo", kFlySeconds, local}, {"scaleTo", kFlySeconds, 1}}),
        {"fn", [this, weakBoard] {
           flying_ = false;
           _canTouch = true;
           // A piece dragged from a bar had its touch unbound by the cell, so it starts listening
           // only here.
           bindTouch();
           if (auto b = std::dynamic_pointer_cast<PuzzlesBase>(weakBoard.lock())) b->addSuccessNum();
         }}});
}

bool PuzzlesMove::isTouchOn(eng::Vec2 world) const {
  if (!_canTouch || flying_) return false;
  const PuzzlesBase* board = puzzle();
  auto* popup = dynamic_cast<PuzzlesPopup*>(popup_.lock().get());
  // Pages outside the window still exist beside it, so the finger must also be inside the window's
  // shape. Slot markers and bar pieces have no board and fail here.
  if (!board || !board->_canTouch || !popup || !popup->_canTouch || !popup->inWindow(world)) return false;
  return SpriteTouch::isTouchOn(world);
}

bool PuzzlesMove::onTouchBegan(float x, float y, eng::Touch& touch) {
  PuzzlesBase* board = puzzle();
  // One finger at a time: a second touch can't take over a piece already held.
  if (finger_ >= 0 || !board) return false;
  // Without a layer the piece is dragged in the popup instead; with neither it stays in place and
  // its flag is untouched.
  eng::Node* l = layer_.lock().get();
  if (!l) l = popup_.lock().get();
  if (!l) return false;
  finger_ = touch.id;
  lifted_ = true;
  _canTouch = false;
  // Off the board: no longer in place.
  board->setConfig(_id, false);
  board->subSuccessNum();
  reparent(l, zk::BaseItem::kMoveZ, true);
  // With the piece at (200, 150) and the finger at (190, 140) this is (10, 10), so the piece
  // doesn't jump to the finger.
  grab_ = position() - l->convertToNodeSpace({x, y});
  return true;
}

void PuzzlesMove::onTouchMoved(float x, float y, eng::Touch& touch) {
  if (touch.id != finger_ || !parent()) return;
  setPosition(parent()->convertToNodeSpace({x, y}) + grab_);
  zk::si::Tool.limitRectMove(this);
}

void PuzzlesMove::onTouchEnded(float x, float y, eng::Touch& touch) {
  if (touch.id != finger_) return;
  auto keep = shared_from_this();
  finger_ = -1;
  lifted_ = false;
  onTouchMoved(x, y, touch);
  PuzzlesBase* board = puzzle();
  // No bar cell is involved here, hence the null item; when taken, putOn has already started the
  // flight.
  if (board && board->judgeRight(_id, std::static_pointer_cast<PuzzlesMove>(keep), nullptr)) return;
  // Back into the page's bar; this piece goes.
  if (auto* popup = dynamic_cast<PuzzlesPopup*>(popup_.lock().get())) popup->addNewItem(_barId, _id);
  // The bar has the piece again as a cell, so this one stops listening while it shrinks away and
  // removes itself.
  unbindTouch();
  line({eng::A.union_({{"scaleTo", 0.15, 0}, {"fadeOut", 0.15}}), {"remove"}});
}

}  // namespace lavira
