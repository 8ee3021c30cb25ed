/*
 * Shows two independent states of a page: being in front swaps the dot's own picture, while
 * completion shows or hides a child sprite, so neither change disturbs the other.
 */
#include "app/lavira/node/popup/PuzzlesDot.h"

namespace lavira {

PuzzlesDot::PuzzlesDot(int index, PuzzlesPopup*) : _index(index) {
  setPicture(kDot);
  _done = eng::Sprite::create(kDoneMark);
  _done->setPosition(contentSize().width / 2, contentSize().height / 2);
  _done->setVisible(false);
  addChild(_done, 1);
}

void PuzzlesDot::setDotColor() {
  front_ = true;
  setPicture(kFrontDot);
}

void PuzzlesDot::resetDotColor() {
  front_ = false;
  setPicture(kDot);
}

void PuzzlesDot::setDotType() { _done->setVisible(true); }
void PuzzlesDot::resetDotType() { _done->setVisible(false); }

}  // namespace lavira
