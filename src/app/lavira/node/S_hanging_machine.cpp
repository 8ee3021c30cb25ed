/*
 * Runs a steamer that holds one clothes item and has a nozzle to drag. A touch starts steam, sound
 * and a repeating hose redraw; moves place the nozzle within the hose's reach; release stops the
 * work and springs the nozzle home. _isTouch stays set from the touch until the nozzle is home,
 * and _isBack marks the way back, so working() is true only while the finger holds it. The clothes
 * are kept as a weak reference that counts only while the item is still a child.
 */
#include "app/lavira/node/S_hanging_machine.h"

#include <cmath>

#include "engine/actions.h"
#include "zk/action_fn.h"
#include "zk/globals.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"
#include "zk/sound.h"
#include "zk/tool.h"

namespace lavira {

namespace {
constexpr eng::Color4B kHoseColour{255, 255, 255, 255};
}

S_hanging_machine::S_hanging_machine(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_hanging_machine";
  _imgName = kPicture;
}

eng::Rect S_hanging_machine::getInteractiveBox() const {
  const auto cs = contentSize();
  // Two opposite corners are converted and then sorted, so a mirrored node still gives a box with
  // positive width and height.
  const eng::Vec2 a = convertToWorldSpace({0, 0}), b = convertToWorldSpace({cs.width, cs.height + kExtraHeight});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void S_hanging_machine::loadOther() {
  StaticNode::loadOther();
  _part = eng::Sprite::create(kPart);
  _part->setAnchorPoint(kPartAnchor);
  _part->setPosition(kPartAt);
  addChild(_part, 0);
  _nozzle = eng::Sprite::create(kNozzle);
  _nozzle->setAnchorPoint({0.5f, 0});
  _nozzle->setPosition(_initP);
  addChild(_nozzle, 100);
  // The node is kept because redrawHose draws into it again instead of adding a new one. Its z of
  // 5 puts the hose between the base part at 0 and the nozzle at 100.
  _drawNode = zk::U.drawCubicBezierLineBySegment(_nozzle->position(), _part->position(), {16.1f, 113.5f},
                                                 {63.7f, 96.7f}, kBuildSegments, kHoseColour, kHoseStroke);
  addChild(_drawNode, 5);
}

// --- Clothes --------------------------------------------------------------------------------------

void S_hanging_machine::putClothes(zk::DynamicNode* node) {
  // Its top centre on the clothes point, as it stands here (at its scale in the steamer).
  node->setPosition(kClothesTop + zk::Tool.getChangeAnchorOffset(node, {0.5f, 1}));
}

void S_hanging_machine::setClothesNode(zk::DynamicNode* node) {
  if (!node) return;
  putClothes(node);
  // A weak reference: the steamer does not keep the item alive, and readers must lock it and check
  // its parent.
  _clothNode = std::static_pointer_cast<zk::DynamicNode>(node->shared_from_this());
  node->_ignoreDetect = true;
}

void S_hanging_machine::onEnterTransitionFinish() {
  StaticNode::onEnterTransitionFinish();
  // Clothes loaded as a child are taken up again as the held item. Only the first is used, as
  // there is one place.
  for (auto& c : children())
    if (auto* d = dynamic_cast<zk::DynamicNode*>(c.get()); d && d->isClothes()) {
      setClothesNode(d);
      break;
    }
}

bool S_hanging_machine::canPlaceClothes(zk::DynamicNode* node) const {
  // Status 2 is what staticJudgeNode gives to clothes dropped here, so an item in that status
  // cannot be hung.
  if (!node || !node->isClothes() || node->_status == 2) return false;
  if (clothesPointWorld().distance(node->topCentreWorld()) > zk::ClothesHolder::kReach) return false;
  auto held = _clothNode.lock();
  // _clothNode is not cleared when the item is taken off. The parent check is what frees the
  // steamer then, and the comparison with node lets the held item itself be hung again.
  return !(held && held.get() != node && held->parent() == this);
}

void S_hanging_machine::placeNodeToHanger(zk::DynamicNode* node) {
  if (!node) return;
  zk::soundEffect.playEffect(kHangSound);
  node->placeNode(this, {.pos = kClothesTop, .z = 1, .size = kClothesScale, .noSnd = true, .noSave = true});
  setClothesNode(node);
  zk::OrviTool.recordPlace(node);
}

zk::DropAnswer S_hanging_machine::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  if (auto* d = dynamic_cast<zk::DynamicNode*>(node); d && d->isClothes()) d->setNodeStatus(2);
  placeFloor(node);
  return zk::DropAnswer::Taken;
}

void S_hanging_machine::nodeTouchBegan(zk::DynamicNode* node) {
  if (node) node->_ignoreDetect = false;
}

// --- Nozzle ---------------------------------------------------------------------------------------

void S_hanging_machine::onTouchBegan2(float x, float y) {
  // _isTouch is still set during the spring back, so a new touch is ignored until the nozzle is
  // home.
  if (_isTouch || _isBack) return;
  _isTouch = true;
  holdFinger();
  moveNozzle({x, y + kFingerLift});
  startWorking();
  if (!_updateAct.isRunning()) _updateAct = cycle({{"delay", kRedraw}, {"fn", [this] { redrawHose(); }}});
  line({{"scaleTo", 0.1, _size * 1.05f, _size * 0.95f}, {"scaleTo", 0.05, _size}});
}

void S_hanging_machine::onTouchMoved2(float x, float y) {
  if (working()) moveNozzle({x, y + kFingerLift});
}

void S_hanging_machine::onTouchEnded2(float, float) {
  if (!working()) return;
  _isBack = true;
  springBack();
}

void S_hanging_machine::moveNozzle(eng::Vec2 world) {
  eng::Vec2 p = convertToNodeSpace(world);
  const eng::Vec2 b = _part->position();
  // The reach is a circle of 150 around the hose's base at (81.5, 89.2). A point at (81.5, 389.2)
  // is 300 away, so the nozzle keeps its direction, straight up, and stops at (81.5, 239.2).
  const float d = p.distance(b);
  if (p.y < b.y) p.y = b.y;
  if (d > _limitDis) {
    const eng::Vec2 dir = p - b;
    // Straight below the base the clamp leaves no direction: the nozzle stays where it is.
    if (dir.length() < 1e-4f) return;
    const float a = std::atan2(dir.y, dir.x);
    p = b + eng::Vec2{std::cos(a), std::sin(a)} * _limitDis;
  }
  _nozzle->setPosition(p);
}

void S_hanging_machine::redrawHose() {
  const eng::Vec2 s = _nozzle->position(), e = _part->position();
  // The bends follow the nozzle's x and the sum of both heights. With the nozzle at rest, s is
  // (52, 265.7) and e is (81.5, 89.2), so the control points are about (27.3, 166.8) and (74.2,
  // 142), one on each side of the nozzle.
  zk::U.drawCubicBezierLineBySegment(s, e, {s.x - 24.7f, (s.y + e.y) * 0.47f}, {s.x + 22.2f, (s.y + e.y) * 0.4f},
                                     kHeldSegments, kHoseColour, kHoseStroke, _drawNode);
}

void S_hanging_machine::startWorking() {
  // The particles are made at the first touch and stay on the nozzle; later touches restart the
  // same ones.
  if (!_particle) {
    const eng::Vec2 at{_nozzle->contentSize().width / 2, 35};
    _particle = zk::Tool.createParticle(kSteam, _nozzle.get(), -1);
    _particle2 = zk::Tool.createParticle(kSteam2, _nozzle.get(), -1);
    for (auto* p : {_particle.get(), _particle2.get()})
      if (p) p->setPosition(at);
  } else {
    for (auto* p : {_particle.get(), _particle2.get()})
      if (p) p->resetSystem();
  }
  _workSnd.stopNow();
  _workSnd.start(kWorkSound, nullptr, {});
  _workAct.stop();
  // While this action runs, the loop is not yet set. stopWorking relies on that to tell a short
  // tap from a longer hold.
  _workAct = line({{"delay", kLoopDelay}, {"fn", [this] { _workSnd.setLoop(kWorkLoop); }}});
}

void S_hanging_machine::stopWorking() {
  for (auto* p : {_particle.get(), _particle2.get()})
    if (p) p->stopSystem();
  if (_workAct.isRunning()) {
    // Let go before the loop was registered: the effect plays on to its end, with no loop.
    _workAct.stop();
    return;
  }
  _workSnd.stopWithTail(kWorkLoop.at);
}

void S_hanging_machine::springBack() {
  stopWorking();
  // Home by way of (52, 268.7) and (52, 275.7) to (52, 265.7), 0.4 seconds of movement in all. The
  // redraw cycle keeps running so the hose follows.
  _nozzle->line({{"moveTo", 0.2, _initP + eng::Vec2{0, 3}},
                 {"fn", [this] { zk::actionFn.slowAction(this, 0.1f, 0.3f); }},
                 {"moveBy", 0.1, eng::Vec2{0, 7}},
                 {"moveTo", 0.1, _initP},
                 {"fn", [this] {
                    // One last redraw with the nozzle exactly home, before the cycle stops;
                    // otherwise the hose could end at the position of an earlier frame.
                    redrawHose();
                    _updateAct.stop();
                    _isBack = false;
                    _isTouch = false;
                  }}});
}

zk::Json S_hanging_machine::sceneState() const {
  auto held = _clothNode.lock();
  const bool holds = held && held->parent() == this;
  const eng::Vec2 n = _nozzle ? _nozzle->position() : _initP;
  return {{"holds", holds}, {"working", working()}, {"nozzle", {n.x, n.y}}};
}

// Called on the exit transition and again on destruction. The second call finds _isTouch cleared
// and only releases the sound.
void S_hanging_machine::leave() {
  // Left while held: the work ends as on a release, and the nozzle is home for the next build.
  if (_isTouch) {
    stopWorking();
    if (_nozzle) {
      // This also cancels a spring back under way, whose last step would have cleared the flags
      // and stopped the redraw, so both are done here.
      _nozzle->stopAllActions();
      _nozzle->setPosition(_initP);
    }
    _updateAct.stop();
    _isTouch = _isBack = false;
  }
  _workSnd.release();
}
void S_hanging_machine::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  leave();
}
void S_hanging_machine::onDestructor() {
  StaticNode::onDestructor();
  leave();
}

ZK_REGISTER_KIND(S_hanging_machine);

}  // namespace lavira
