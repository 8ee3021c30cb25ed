/*
 * Stores small items at reduced scale while open and runs a timed bake when told to. The door, a
 * child node, writes _isOpen and calls startWork and stopWork. A bake plays the sound, pulses the
 * scale and ripens the food together at its start; the last step of its action line ends the
 * sound. The open state is read from the entry's params on construction and written back on
 * leaving.
 */
#include "app/lavira/node/S_kitchen_oven.h"

#include <cmath>

#include "app/lavira/node/KitchenPlace.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/movable_node.h"
#include "zk/tool.h"

namespace lavira {

S_kitchen_oven::S_kitchen_oven(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_kitchen_oven";
  _imgName = kPicture;
  if (!_myInfo) return;
  const zk::Json& open = _myInfo->params.at("isOpen");
  // A null value leaves the oven shut silently; a value of another type is reported and also
  // leaves it shut.
  if (open.is_boolean()) _isOpen = open.get<bool>();
  else if (!open.is_null())
    eng::engine().reportError("S_kitchen_oven: isOpen must be true or false, not " + open.dump() + "; shut used");
}

void S_kitchen_oven::loadOther() {
  const eng::Size s = contentSize();
  auto cover = eng::Sprite::create(kCover);
  cover->setPosition(s.width / 2, s.height / 2);
  addChild(cover, 9999);  // over everything inside
  auto shadow = eng::Sprite::create(kShadow);
  shadow->setScale(1.44f);
  shadow->setPosition(s.width / 2, 20);
  addChild(shadow, -1);
  loadMask();
}

void S_kitchen_oven::loadMask() {
  const eng::Size s = contentSize();
  _mask = S_normal::create({{"position", {s.width / 2, 0}}, {"contentSize", {s.width, s.height}}, {"name", "mask"}});
  _mask->_ignoreTouch = true;
  // The mask lies over the contents but under the cover picture at 9999.
  addChild(_mask, 900);
  _mask->onRender();
  _mask->updateNodeData();
}

void S_kitchen_oven::initData() {
  StaticNode::initData();
  // Items already inside at load get the same reduction that staticJudgeNode gives to dropped
  // ones.
  for (auto& c : children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && o->isItem()) o->setScale(kInside * o->_size);
}

zk::DropAnswer S_kitchen_oven::staticJudgeNode(zk::SceneObject* node) {
  if (!node || node->_categoryName == "d_plant_pot3") return zk::DropAnswer::Refused;
  auto* m = dynamic_cast<zk::MovableNode*>(node);
  const eng::Rect all = node->boundingBoxWithChildren();
  // The limits apply to the reduced size, with whatever the item carries included: 70 high counts
  // as 56 and fits, 80 high counts as 64 and does not.
  const bool fits = kInside * all.size.height < kMaxHeight && kInside * all.size.width < kMaxWidth;
  if (!m || !node->isItem() || !fits || !_isOpen) {
    placeFloor(node);
    return zk::DropAnswer::Taken;
  }
  const float w = node->getInteractiveBox().size.width;
  eng::Vec2 p = convertToNodeSpace(node->dropPoint());
  // An item 40 wide may stand from x 28 to 70.
  zk::Tool.limitNodePos(p, 8 + w / 2, 90 - w / 2, 30, 37);
  zk::PlaceOptions o;
  o.pos = p + kitchen::anchorOffsetIn(*this, *node);
  o.size = kInside * node->_size;
  o.high = 5;
  m->placeNode(this, o);
  return zk::DropAnswer::Taken;
}

void S_kitchen_oven::placeFloor(zk::SceneObject* node, float, bool) {
  if (auto* m = dynamic_cast<zk::MovableNode*>(node)) m->placeFloor();
}

void S_kitchen_oven::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  if (_myInfo) _myInfo->params.set("isOpen", _isOpen);
}

void S_kitchen_oven::onDestructor() {
  // A bake cut off by leaving the floor must not go on sounding on the next one.
  closeEff();
  StaticNode::onDestructor();
}

zk::Json S_kitchen_oven::sceneState() const { return {{"open", _isOpen}, {"baking", isBaking()}}; }

void S_kitchen_oven::openEff() {
  // A sound still playing is kept, so its handle is not overwritten and closeEff can still stop
  // it.
  if (zk::sound.isPlaying(_openEff)) return;
  _openEff = zk::soundEffect.playEffect(kBakeSound);
}

void S_kitchen_oven::closeEff() {
  zk::sound.stopSound(_openEff);
  _openEff = {};
}

void S_kitchen_oven::startWork() {
  // A second call during a bake does nothing, so the food is not ripened twice by one bake.
  if (_workAct.isRunning()) return;
  openEff();
  std::weak_ptr<eng::Node> weak = weak_from_this();
  // Three cycles of two 0.4 s steps make a bake of 2.4 s. The callback holds the oven weakly, so
  // it does nothing once the oven is gone.
  _workAct = line({{"cycle",
                    {{"scaleTo", kPulseSeconds, 1.05f * _size, 0.95f * _size}, {"scaleTo", kPulseSeconds, _size}},
                    kPulses},
                   {"fn", [weak] {
                      auto self = std::static_pointer_cast<S_kitchen_oven>(weak.lock());
                      if (!self) return;
                      self->closeEff();
                      self->_workAct = {};
                    }}});
  getChildFood(this);
}

void S_kitchen_oven::stopWork() {
  if (!_workAct.isRunning()) return;
  closeEff();
  _workAct.stop();
  _workAct = {};
  // The pulse may have been cut off between sizes, so the normal scale is put back. Ripening began
  // with the bake and is not taken back here.
  setScale(_size);
}

void S_kitchen_oven::getChildFood(eng::Node* node) {
  if (!node) return;
  // The loop runs over a copy, so a change to the child list during ripening cannot upset it.
  for (auto& c : std::vector<eng::Node::Ptr>(node->children())) {
    auto* o = dynamic_cast<zk::SceneObject*>(c.get());
    if (!o) continue;
    if (auto* food = dynamic_cast<zk::DynamicNode*>(o); food && food->offersRipening()) food->ripening(true);
    // Food in a bowl, or held by a character, is reached through this recursion; other scene
    // objects are not searched.
    if (o->isItem() || o->isRole()) getChildFood(o);
  }
}

ZK_REGISTER_KIND(S_kitchen_oven);

}  // namespace lavira
