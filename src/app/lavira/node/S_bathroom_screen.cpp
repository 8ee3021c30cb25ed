/*
 * Switches a screen between two pictures, each change with a sound and a brief stretch. A touch
 * goes through changeScreenStatus, which flips _status and picks the direction; both directions
 * end in widen, whose last step clears _changeTag. Touches before then are ignored.
 */
#include "app/lavira/node/S_bathroom_screen.h"

#include "app/lavira/node/Door.h"
#include "engine/actions.h"
#include "zk/sound.h"

namespace lavira {

S_bathroom_screen::S_bathroom_screen(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_bathroom_screen";
  _ignoreDetect = true;
  _anchor = {1, 0};
  _status = door::readStatus(*this, "S_bathroom_screen", kUnfold);
  _imgName = _status == kUnfold ? kUnfolded : kFolded;
}

void S_bathroom_screen::initData() {
  StaticNode::initData();
  setPicture(_status == kUnfold ? kUnfolded : kFolded);
}

void S_bathroom_screen::changeScreenStatus() {
  if (_changeTag) return;
  _changeTag = true;
  _status = _status % 2 + 1;
  if (_status == kUnfold) openScreen();
  else colseScreen();
}

void S_bathroom_screen::openScreen() { widen(kUnfolded, kOpenSound, 1.07f); }
void S_bathroom_screen::colseScreen() { widen(kFolded, kCloseSound, 1.1f); }

void S_bathroom_screen::widen(const char* picture, const char* sound, float by) {
  _changeTag = true;
  zk::soundEffect.playEffect(sound);
  setPicture(picture);
  // Held weakly so the closing callback does nothing if the screen is gone by then.
  std::weak_ptr<eng::Node> weak = weak_from_this();
  const double s = _size;
  // Only the width stretches: at size 1 an opening screen goes to 1.07 wide and 1 high, then back
  // to 1.
  line({{"scaleTo", kStep, s * by, s},
        {"scaleTo", kStep, s},
        {"fn", [weak] {
           if (auto n = std::static_pointer_cast<S_bathroom_screen>(weak.lock())) n->_changeTag = false;
         }}});
}

ZK_REGISTER_KIND(S_bathroom_screen);

}  // namespace lavira
