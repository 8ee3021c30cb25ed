/*
 * Keeps a parrot and small items inside a swaying cage whose door gates both drops and pick-up.
 * loadOther adds the back picture and starts the sway; initData links the door, orders restored
 * items by height and then applies the lock. Later drops are judged against the same gate.
 */
#include "app/lavira/node/S_bird_cage.h"

#include <algorithm>
#include <cmath>

#include "engine/actions.h"
#include "engine/sprite.h"
#include "zk/movable_node.h"

namespace lavira {

namespace {
surface::Surface cage() {
  surface::Surface s;
  s.measure = surface::Measure::World;
  s.rest = surface::Rest::refuse();
  return s;
}
}  // namespace

S_bird_cage::S_bird_cage(zk::EntryPtr info) : SurfaceNode(std::move(info), cage()) {
  _categoryName = "s_bird_cage";
  if (_imgName.empty()) _imgName = kPicture;
  _ignoreTouch = true;
}

void S_bird_cage::onRender() { SurfaceNode::onRender(); }

void S_bird_cage::loadOther() {
  SurfaceNode::loadOther();
  auto back = eng::Sprite::create(kBack);
  back->setAnchorPoint({0.5f, 0});
  back->setPosition(contentSize().width / 2, 0);
  addChild(back, kBackZ);
  cageShake();
}

void S_bird_cage::initData() {
  SurfaceNode::initData();
  door::checkDoor(*this, *this, "S_bird_cage");
  auto* d = dynamic_cast<eng::Node*>(door());
  // Lower items are drawn in front: a y of 24 gives -24 and a y of 30 gives -30, both well above
  // the back picture at -999.
  for (auto& c : children())
    if (auto* o = zk::nodeCast<zk::SceneObject>(c.get()); o && o != d && !o->_categoryName.empty())
      o->setLocalZOrder(static_cast<int>(std::floor(-o->position().y)));
  // Items listed after the door are locked with the others.
  controlNodesTouch(gateClosed());
}

void S_bird_cage::cageShake() {
  // One sway takes 3.2 s, through -1, 0, 1 and 0 degrees; the easing slows it at each extreme and
  // speeds it through the middle.
  cycle({{"easing", "sineout", eng::Step{"rotateTo", kSwayStep, -kSwayAngle}},
         {"easing", "sinein", eng::Step{"rotateTo", kSwayStep, 0.0}},
         {"easing", "sineout", eng::Step{"rotateTo", kSwayStep, kSwayAngle}},
         {"easing", "sinein", eng::Step{"rotateTo", kSwayStep, 0.0}}});
}

void S_bird_cage::controlNodesTouch(bool ignoreTouch) {
  _itemsLocked = ignoreTouch;
  // Only items are locked; the door and other children keep their own touch setting.
  for (auto& c : children())
    if (auto* o = zk::nodeCast<zk::SceneObject>(c.get()); o && o->isItem()) o->_ignoreTouch = ignoreTouch;
}

zk::DropAnswer S_bird_cage::staticJudgeNode(zk::SceneObject* node) {
  auto* m = dynamic_cast<zk::MovableNode*>(node);
  if (!m || !node->isItem() || gateClosed()) return zk::DropAnswer::Refused;
  // The parrot skips the size and position tests: wherever it is let go over the cage, it returns
  // to its perch.
  if (node->_categoryName == kParrot) {
    m->placeNode(this, {.pos = kPerch, .z = kPerchZ});
    return zk::DropAnswer::Taken;
  }
  const surface::Drop drop = surface::measure(*this, _surface, node);
  if (!(drop.w < kMaxW && drop.h < kMaxH && drop.p.y > 0)) return zk::DropAnswer::Refused;
  // Keeps the item's sides between 0 and kFloorRight: 100 wide gives x from 50 to 90. At 145 wide
  // the right limit, 67.5, would fall below the left, 72.5, which std::clamp does not allow, so it
  // is raised to match.
  const float x = std::clamp(drop.p.x, drop.w / 2, std::max(drop.w / 2, kFloorRight - drop.w / 2));
  surface::placeOnTop(*this, node, {x, kFloorY}, {.z = [](eng::Vec2, eng::Vec2 pos) { return -static_cast<int>(pos.y); }});
  return zk::DropAnswer::Taken;
}

zk::Json S_bird_cage::sceneState() const {
  auto* d = door();
  return {{"door", d ? zk::Json(d->doorStatus()) : zk::Json()}, {"itemsLocked", _itemsLocked}};
}

ZK_REGISTER_KIND(S_bird_cage);

}  // namespace lavira
