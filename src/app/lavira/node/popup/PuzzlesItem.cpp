/*
 * Links a bar cell to the piece dragged out of it: the cell makes the piece, moves it with the
 * finger and on release asks the popup whether the board takes it.
 */
#include "app/lavira/node/popup/PuzzlesItem.h"

#include "app/lavira/node/popup/PuzzlesMove.h"
#include "app/lavira/node/popup/PuzzlesPopup.h"
#include "zk/sound.h"

namespace lavira {

PuzzlesPopup* PuzzlesItem::puzzlesPopup() const { return dynamic_cast<PuzzlesPopup*>(popup()); }

void PuzzlesItem::createContent() {
  _content = std::make_shared<zk::BarPicture>();
  _content->setPicture(_image);
  _content->setPosition(eng::Vec2{contentSize().width / 2, contentSize().height / 2} + _offsetP);
  addChild(_content, 1);
}

eng::Node::Ptr PuzzlesItem::createMoveNode(float, float) {
  zk::soundEffect.playEffect(kMadeSound);
  // No board is given yet; putOn sets it if the piece is taken.
  auto piece = std::make_shared<PuzzlesMove>(PuzzlesMove::Params{_barId, _id, puzzlesPopup(), nullptr, layer()});
  piece->unbindTouch();  // this cell moves it
  return piece;
}

void PuzzlesItem::endedEven(float, float) {
  PuzzlesPopup* popup = puzzlesPopup();
  auto piece = std::dynamic_pointer_cast<PuzzlesMove>(_move);
  // The cell passes itself along so that judgeRight can remove it from the bar; a missing popup or
  // piece counts as refused.
  const bool taken = popup && piece && popup->judgeEvent(_id, piece, _barId, this);
  if (taken) {
    _needAppear = false;
    return;
  }
  zk::soundEffect.playEffect(kRefusedSound);
  fallDown();
  if (alive(_move)) _move->removeFromParent();
  _move = nullptr;
}

}  // namespace lavira
