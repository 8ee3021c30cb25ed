/*
 * Takes dropped items onto a flat top and keeps two ring lights in step with the pots there. A
 * drop is judged in this node's own space, and the x it is judged to land at, not the raw drop,
 * picks the ring to light. When a pot is touched again, its current x picks the ring to put out.
 */
#include "app/lavira/node/S_kitchen_microwave.h"

#include "app/lavira/node/KitchenPlace.h"
#include "engine/actions.h"
#include "zk/movable_node.h"
#include "zk/tool.h"

namespace lavira {

S_kitchen_microwave::S_kitchen_microwave(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_kitchen_microwave";
}

void S_kitchen_microwave::onRender() {
  StaticNode::onRender();
  setContentSize({kWidth, kHeight});
  loadBuleLight();
}

void S_kitchen_microwave::loadBuleLight() {
  const eng::Vec2 at[2] = {{60.8f, 28}, {164.8f, 28}};
  for (int i = 0; i < 2; ++i) {
    _light[i] = eng::Sprite::create(kLight);
    _light[i]->setScale(kLightScale);
    _light[i]->setPosition(at[i]);
    _light[i]->setVisible(false);
    addChild(_light[i], kLightZ);
  }
}

zk::Json S_kitchen_microwave::sceneState() const { return {{"rings", {lit_[0], lit_[1]}}}; }

S_kitchen_microwave::Judged S_kitchen_microwave::judgeDynamicNode(zk::SceneObject* node, eng::Vec2 p) {
  if (!node || !node->isItem() || p.y <= -20) return {};
  if (!(p.x > -30 && p.x < 216)) return {};
  // The split is at 228 / 2 = 114: a pot dropped at x 100 goes to 60, one at exactly 114 goes to
  // 170. Height plays no further part, since both rings put the pot at y 0.
  if (node->_categoryName == "d_pot") return {true, p.x < kWidth / 2 ? eng::Vec2{60, 0} : eng::Vec2{170, 0}};
  const float w = node->getInteractiveBox().size.width;
  // Half the width is kept clear of each end: an item 40 wide may stand from x 23 to 186.
  zk::Tool.limitNodePos(p, 3 + w / 2, 216 - w / 2 - 10, 3, 48);
  return {true, p};
}

zk::DropAnswer S_kitchen_microwave::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  auto* m = dynamic_cast<zk::MovableNode*>(node);
  const Judged j = judgeDynamicNode(node, convertToNodeSpace(node->dropPoint()));
  if (!j.taken || !m) return zk::DropAnswer::Refused;
  if (node->_categoryName == "d_pot") lightAppear(j.point.x);
  zk::PlaceOptions o;
  o.pos = j.point + kitchen::anchorOffsetIn(*this, *node);
  o.size = node->_size;
  m->placeNode(this, o);
  return zk::DropAnswer::Taken;
}

void S_kitchen_microwave::placeFloor(zk::SceneObject* node, float, bool) {
  if (auto* m = dynamic_cast<zk::MovableNode*>(node)) m->placeFloor();
}

void S_kitchen_microwave::nodeTouchBegan(zk::DynamicNode* node) {
  if (node && node->_categoryName == "d_pot") lightDisappear(node->position().x);
}

void S_kitchen_microwave::lightAppear(float x) {
  const int i = ringOf(x);
  if (!_light[i]) return;
  lit_[i] = true;
  // A fade-out still running would end in its hide step and darken the ring just lit.
  _light[i]->stopAllActions();
  _light[i]->setOpacity(0);
  _light[i]->setVisible(true);
  _light[i]->line({{"easing", "sineout", eng::Step{"fadeIn", kFadeSeconds}}});
}

void S_kitchen_microwave::lightDisappear(float x) {
  const int i = ringOf(x);
  if (!_light[i]) return;
  // The flag drops at once, so sceneState reports the ring dark while its picture is still fading.
  lit_[i] = false;
  _light[i]->stopAllActions();
  _light[i]->line({{"easing", "sinein", eng::Step{"fadeOut", kFadeSeconds}}, {"hide"}});
}

ZK_REGISTER_KIND(S_kitchen_microwave);

}  // namespace lavira
