/*
 * Sets up the puzzle mat's picture and glow, and launches the puzzles through the main layer. The
 * light must exist before lightAct runs.
 */
#include "app/lavira/node/S_puzzle.h"

#include "app/lavira/layer/MainLayer.h"

namespace lavira {

S_puzzle::S_puzzle(zk::EntryPtr info) : MiniGameEntry(std::move(info)) {
  _categoryName = "s_puzzle";
  checkNumberParam("tag", "1");
  checkNumberParam("status", "1");
  _imgName = kPicture;
}

void S_puzzle::loadOther() {
  _light = eng::Sprite::create(kGlowPicture);
  _light->setName("light");
  _light->setPosition(kGlowAt);
  addChild(_light);
  lightAct();
}

void S_puzzle::onExitTransitionStart() {
  // Written on leaving, so the entry carries the current status.
  if (_myInfo) _myInfo->params.set("status", _status);
}

std::shared_ptr<zk::BasePopup> S_puzzle::launch(Main& layer) { return layer.loadPuzzlesPopup(); }

ZK_REGISTER_KIND(S_puzzle);

}  // namespace lavira
