/*
 * Holds one clothes item and swings when it is hung, taken off or tapped while empty. What it
 * holds is read from its children through held(), not kept in a field. Hanging an item sets
 * _ignoreDetect on both hanger and item, and nodeTouchBegan clears it again when the item is
 * picked up.
 */
#include "app/lavira/node/S_hanger.h"

#include "zk/action_fn.h"
#include "zk/movable_node.h"
#include "zk/sound.h"

namespace lavira {

S_hanger::S_hanger(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_hanger";
  _imgName = kPicture;
  _anchor = {0.5f, 1};
}

void S_hanger::onRender() {
  _anchor = {0.5f, 1};  // it hangs from its hook, whatever the entry says
  StaticNode::onRender();
}

zk::SceneObject* S_hanger::held() const {
  // Children that are not scene objects, or have an empty _myType, do not count as held.
  for (auto& c : children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && !o->_myType.empty()) return o;
  return nullptr;
}

void S_hanger::onEnterTransitionFinish() {
  StaticNode::onEnterTransitionFinish();
  // Restores the flags of a hanger loaded with something on it, on the first entry only.
  if (_hasOnEnter) return;
  _hasOnEnter = true;
  if (auto* h = held()) {
    _ignoreDetect = true;
    h->_ignoreDetect = true;
  }
}

void S_hanger::onTouchBegan2(float, float) {
  zk::soundEffect.playEffect(kTapSound);
  if (!held()) zk::actionFn.swingAction2(this, kTapSwing);
}

bool S_hanger::acceptsClothes(zk::DynamicNode* clothes) { return clothes && clothes->isClothes() && !held(); }

void S_hanger::placeNodeToHanger(zk::DynamicNode* node) {
  if (!node) return;
  zk::soundEffect.playEffect(kHangSound);
  node->placeNode(this, {.pos = _point + kHangOffset, .z = 1, .high = kHangDrop, .noSnd = true});
  _ignoreDetect = true;
  node->_ignoreDetect = true;
  zk::actionFn.swingAction2(this, kHangSwing);
}

zk::DropAnswer S_hanger::staticJudgeNode(zk::SceneObject* node) {
  // Clothes change to status 2 even though the drop itself is refused.
  if (auto* d = dynamic_cast<zk::DynamicNode*>(node); d && d->isClothes()) d->setNodeStatus(2);
  return zk::DropAnswer::Refused;
}

void S_hanger::nodeTouchBegan(zk::DynamicNode* node) {
  if (!node) return;
  node->_ignoreDetect = false;
  if (node->isClothes()) {
    zk::actionFn.swingAction2(this, kHangSwing);
    _ignoreDetect = false;
  }
}

zk::Json S_hanger::sceneState() const {
  auto* h = held();
  if (!h) return {{"holds", nullptr}};
  return {{"holds", (h->_myInfo ? h->_myInfo->node : h->_categoryName) + "#" + std::to_string(h->_tag)}};
}

ZK_REGISTER_KIND(S_hanger);

}  // namespace lavira
