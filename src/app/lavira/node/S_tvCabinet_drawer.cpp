/*
 * Slides between two positions and holds at most one accepted disc, whose programme it passes to
 * the screen found through the main layer. Putting a disc in switches the screen to it, and taking
 * it out moves the screen on if it was showing that disc. The screen in turn reads _haveCdID while
 * it settles its status, so this field must be up to date before updateStatus is called.
 */
#include "app/lavira/node/S_tvCabinet_drawer.h"

#include <string>

#include "app/lavira/item/D_cd.h"
#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_tv.h"
#include "app/lavira/node/Surface.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/sound.h"

namespace lavira {

S_tvCabinet_drawer::S_tvCabinet_drawer(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_tvCabinet_drawer";
  _imgName = kPicture;
  if (!_myInfo) return;
  _isOpen = _myInfo->params.flag("isOpen", false);
  const zk::Json& cd = _myInfo->params.at("haveCdID");
  if (cd.is_number()) _haveCdID = static_cast<int>(cd.get<double>());
  else if (!(cd.is_null() || (cd.is_boolean() && !cd.get<bool>())))
    eng::engine().reportError("S_tvCabinet_drawer: haveCdID " + cd.dump() + " is neither a number nor false; false used");
}

void S_tvCabinet_drawer::initData() {
  StaticNode::initData();
  setPosition(_isOpen ? kOpenP : kCloseP);
  // Only a disc inside tells which programme the drawer holds; a saved number alone is none.
  _haveCdID.reset();
  for (auto& c : children())
    if (auto* disc = dynamic_cast<D_cd*>(c.get())) {
      disc->changeType();
      _haveCdID = disc->_tvStatus;
    }
}

void S_tvCabinet_drawer::onEnterTransitionFinish() {
  StaticNode::onEnterTransitionFinish();
  if (auto* m = Main::current()) m->_tvCabinetDrawer = Main::weakOf(this);
}

void S_tvCabinet_drawer::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  if (!_myInfo) return;
  _myInfo->params.set("isOpen", _isOpen);
  _myInfo->params.set("haveCdID", _haveCdID ? zk::Json(*_haveCdID) : zk::Json(false));
}

void S_tvCabinet_drawer::onTouchBegan2(float x, float y) {
  if (auto* cabinet = dynamic_cast<zk::StaticNode*>(parent())) cabinet->onTouchBegan2(x, y);
}

std::shared_ptr<S_tv> S_tvCabinet_drawer::screen() const {
  auto* m = Main::current();
  return m ? Main::partner<S_tv>(m->_tv) : nullptr;
}

void S_tvCabinet_drawer::drawerEvent() {
  if (_isOpen) closeDrawer();
  else openDrawer();
}

void S_tvCabinet_drawer::openDrawer() { slide(true); }
void S_tvCabinet_drawer::closeDrawer() { slide(false); }

// A call during a slide is ignored. _isOpen changes at the start of the movement, so a disc is
// accepted as soon as the drawer begins to open and no longer once it begins to close.
void S_tvCabinet_drawer::slide(bool open) {
  if (_isMove) return;
  zk::soundEffect.playEffect(open ? "sfx26116017" : "sfx26116022");
  _isMove = true;
  _isOpen = open;
  line({{"easing", "backout", eng::Step{"moveTo", kSlide, open ? kOpenP : kCloseP}}, {"fn", [this] {
          _isMove = false;
          updateNodeData();
        }}});
}

zk::DropAnswer S_tvCabinet_drawer::staticJudgeNode(zk::SceneObject* node) {
  auto* disc = dynamic_cast<D_cd*>(node);
  // Anything but a disc for an open, empty drawer goes to the parent for its answer.
  if (!disc || !node->isItem() || disc->_categoryName != "d_cd" || !_isOpen || _haveCdID) {
    auto* cabinet = dynamic_cast<zk::StaticNode*>(parent());
    return node && cabinet ? cabinet->staticJudgeNode(node) : zk::DropAnswer::Refused;
  }
  zk::soundEffect.playEffect("sfx26116018");
  disc->changeType();
  _haveCdID = disc->_tvStatus;
  if (*_haveCdID != 3 && *_haveCdID != 4)
    eng::engine().reportError("S_tvCabinet_drawer: a disc with programme " + std::to_string(*_haveCdID) +
                              ", not 3 or 4; the screen has no such programme");
  // _haveCdID is already set here. Were it still empty, the screen would find no disc for 3, fall
  // through to 5 and switch off.
  if (auto tv = screen(); tv && tv->_status != *_haveCdID) tv->updateStatus(*_haveCdID);
  surface::placeOnTop(*this, disc, kSlot);
  return zk::DropAnswer::Taken;
}

void S_tvCabinet_drawer::nodeTouchBegan(zk::DynamicNode* node) {
  StaticNode::nodeTouchBegan(node);
  auto* disc = dynamic_cast<D_cd*>(node);
  if (!disc) return;
  disc->changeType(true);
  const std::optional<int> had = _haveCdID;
  // Emptied before the screen is told: from 3 it then steps to 4, finds no disc and goes off at 5.
  // The old number is kept in had to see whether the screen was playing this disc at all.
  _haveCdID.reset();
  if (auto tv = screen(); tv && had && tv->_status == *had) tv->updateStatus();
}

void S_tvCabinet_drawer::placeFloor(zk::SceneObject* node, float disy, bool behind) {
  surface::placeFloor(*this, node, disy, behind);
}

zk::Json S_tvCabinet_drawer::sceneState() const {
  return {{"open", _isOpen}, {"moving", _isMove}, {"disc", _haveCdID ? zk::Json(*_haveCdID) : zk::Json(false)}};
}

ZK_REGISTER_KIND(S_tvCabinet_drawer);

}  // namespace lavira
