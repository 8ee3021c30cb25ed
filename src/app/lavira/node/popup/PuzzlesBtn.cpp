/*
 * Turns a press into one carousel step on the popup, followed by a short shrink and return of the
 * button.
 */
#include "app/lavira/node/popup/PuzzlesBtn.h"

#include "app/lavira/node/popup/PuzzlesPopup.h"
#include "engine/actions.h"

namespace lavira {

PuzzlesBtn::PuzzlesBtn(PuzzlesPopup* popup, eng::Vec2 pos, float scaleSize, std::string dir)
    : SpriteTouch(kPicture), _dir(std::move(dir)), _scaleSize(scaleSize) {
  if (popup) popup_ = popup->weak_from_this();
  setPosition(pos);
  setScale(scaleSize);
}

bool PuzzlesBtn::onTouchBegan(float, float, eng::Touch&) {
  auto* popup = dynamic_cast<PuzzlesPopup*>(popup_.lock().get());
  if (!popup || !popup->_canTouch) return true;  // still the popup's: nothing beneath hears it
  // A pending advance would otherwise turn the page again after the child's own choice.
  popup->stopDelayNextPuzzle();
  popup->pageChange(turn());
  // A quick second press may interrupt the bounce, so the scale is reset before it restarts.
  stopAllActions();
  setScale(_scaleSize);
  line({{"scaleTo", 0.1, _scaleSize * 0.9f}, {"scaleTo", 0.1, _scaleSize}});
  return true;
}

}  // namespace lavira
