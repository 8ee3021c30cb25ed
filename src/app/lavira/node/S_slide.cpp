/*
 * Carries characters and items down a slide, one class playing both ends. staticJudgeNode picks by
 * _tag: the body moves a dropped node along a curve in slideEvent2, while the entrance runs
 * chuteMotion and then either passes a grown character to the hidden body (intoTheSlide,
 * slideEvent) or moves the entry of an item or baby to the ground floor's list. During a ride
 * _people, _nowPos and _lastPos feed the per-frame lean. onRender must have recorded the hidden
 * body before the entrance looks for it. onExitTransitionStart settles whatever is still on its
 * way.
 */
#include "app/lavira/node/S_slide.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/lavira/layer/MainLayer.h"
#include "engine/actions.h"
#include "zk/analytics.h"
#include "zk/globals.h"
#include "zk/holders.h"
#include "zk/orvi_tool.h"
#include "zk/random.h"
#include "zk/sound.h"
#include "zk/tool.h"

namespace lavira {

namespace {

// The hidden body together with the scroll root it was rendered under. Both are weak, so this
// record keeps neither alive after its scene is gone.
struct RootSlide {
  std::weak_ptr<eng::Node> root;
  std::weak_ptr<eng::Node> body;
};
RootSlide& rootSlideField() {
  static RootSlide field;
  return field;
}

// Depth on the floor: the lower a thing stands, the higher its z, so it is drawn in front. A y of
// 130 gives -130, and a y of 20 gives -20.
int floorZ(float y) { return -int(std::lround(y)); }

}  // namespace

S_slide::S_slide(zk::EntryPtr info) : FloorChangeHolder(std::move(info), kHolder) {
  _categoryName = "s_slide";
  // The drag system offers characters only to objects that take them: the slide must get them.
  _canPlaceRole = true;
}

S_slide* S_slide::rootSlide() {
  auto& f = rootSlideField();
  auto r = f.root.lock();
  // A body recorded under an earlier root must not be used for the present one. Locking the root
  // first proves it is still alive, so the pointer comparison cannot match a new node at a reused
  // address.
  if (!r || r.get() != zk::OrviTool.rootNode()) return nullptr;
  return dynamic_cast<S_slide*>(f.body.lock().get());
}

void S_slide::onRender() {
  FloorChangeHolder::onRender();
  auto* m = mainLayer();
  if (_tag != 2 && m && m->_nowIndex == 2) {
    // The ground floor's slide seen one floor down: shown only while it carries a character.
    hidden_ = true;
    eng::Node* r = root();
    // Overwrites the previous record, so the hidden body rendered last is the one rootSlide()
    // finds.
    rootSlideField() = {r ? r->weak_from_this() : std::weak_ptr<eng::Node>(), weak_from_this()};
    setVisible(false);
  }
}

void S_slide::loadOther() {
  const bool entrance = _tag == 2;
  const std::string folder = entrance ? "floor2/static/slide/" : "floor1/static/slide/";
  auto picture = zk::D.img(folder + "1.png");
  setContentSize(picture->contentSize());
  picture->setPosition(contentSize().width / 2, contentSize().height / 2);
  addChild(picture, 0);
  // The covers' z values work with the rider's: a character descending at kDescentZ (100) is
  // behind both body covers, and at kRiderZ (1000) it is in front of the one at 999 but still
  // behind the one at 1003. In the entrance, kInChuteZ (10) puts the node behind the cover.
  auto cover = [&](const char* name, int z, eng::Vec2 at) {
    auto c = zk::D.img(folder + name);
    c->setPosition(at);
    addChild(c, z);
  };
  if (entrance) {
    cover("2.png", 999, {138.7f, 104.6f});
  } else {
    cover("2.png", 999, {194.3f, 439.7f});
    cover("3.png", 1003, {179.6f, 169.9f});
  }
  _bezierPosTb2 = kRide;
  if (entrance) _insideSize = kInsideSize;
  if (hidden_) _ignoreDetect = true;
}

eng::Vec2 S_slide::toRoot(eng::Vec2 local) const {
  eng::Node* r = root();
  return r ? r->convertToNodeSpace(convertToWorldSpace(local)) : local;
}

zk::DropAnswer S_slide::staticJudgeNode(zk::SceneObject* node) {
  // The hidden body refuses drops because it is ridden only through slideEvent, and a locked floor
  // refuses them so that no second ride starts during a floor change.
  if (hidden_ || floorLocked()) return zk::DropAnswer::Refused;
  return _tag == 2 ? staticJudgeNodeFloor2(node) : staticJudgeNodeFloor1(node);
}

void S_slide::thingFall(zk::RoleNode* role) {
  if (role) dropCarried(*role, Carry::Everything);
}

// --- The ground floor's ride ---------------------------------------------------------------

zk::DropAnswer S_slide::staticJudgeNodeFloor1(zk::SceneObject* node) {
  auto* mv = dynamic_cast<zk::MovableNode*>(node);
  if (!mv || !(node->isRole() || node->isItem())) return zk::DropAnswer::Refused;
  const eng::Vec2 d = convertToNodeSpace(node->dropPoint());
  // Only the left and bottom edges are tested here, in the slide's own space: a drop at (10, 6) is
  // taken, one at (10, 5) is refused.
  if (!(d.x > 0 && d.y > 5)) return zk::DropAnswer::Refused;
  // Holds a reference of its own, so the node outlives the moment when it leaves its old parent.
  auto keep = mv->shared_from_this();
  mv->changeParent(this, kRiderZ);
  // Read before the anchor changes, because the release step of slideEvent2 puts this value back.
  // With the anchor at the bottom middle, the path's points are where the rider's base goes.
  const eng::Vec2 former = mv->anchorPoint();
  zk::Tool.changeAnchorP(mv, {0.5f, 0});
  mv->setPosition(_bezierPosTb2.startPoint);
  if (auto* role = dynamic_cast<zk::RoleNode*>(mv)) {
    role->sitAction();
    thingFall(role);
  }
  mv->_ignoreTouch = true;
  mv->_ignoreDetect = true;
  slideEvent2(mv, former);
  return zk::DropAnswer::Taken;
}

void S_slide::slideEvent2(zk::MovableNode* raw, std::optional<eng::Vec2> formerAnchor) {
  if (!raw) return;
  auto rider = std::static_pointer_cast<zk::MovableNode>(raw->shared_from_this());
  auto* role = dynamic_cast<zk::RoleNode*>(raw);
  _people = rider;
  _nowPos = _lastPos = rider->position();
  // The rider starts small, a character at half and an item at 0.7 of its size, and grows along
  // the curve. The final scale is divided by the slide's own _size, since the rider is its child:
  // size 1 on a slide of size 2 ends at 0.5.
  rider->setScale((role ? 0.5f : 0.7f) * rider->_size);
  const BezierPath path = _bezierPosTb2;
  rider->runAction(eng::A.union_({{"scaleTo", kRideSeconds, rider->_size / _size},
                                  {"bezierTo", kRideSeconds, path.contrPoint1, path.contrPoint2, path.endPoint}}));
  if (role) role->sitAction();
  loadUpdateMove();
  std::weak_ptr<eng::Node> particle;
  if (role)
    if (auto p = zk::Tool.createParticle(kButtParticle, role, -999)) {
      p->setPosition(role->contentSize().width / 2, 100);
      particle = p;
    }
  // The characters here have no joy animation of their own, so none is shown.

  std::weak_ptr<eng::Node> self = weak_from_this();
  std::weak_ptr<zk::MovableNode> weak = rider;
  // Setting down and release run from the rider's own sequence, which can outlast the slide, so
  // both ends are held weakly. Without the slide the rider is still put on the floor, only without
  // a chosen point. With it, the end point (-29, 26) is scattered to x between -39 and -26 and y
  // between 11 and 21.
  auto land = [self, weak, path] {
    auto slide = std::dynamic_pointer_cast<S_slide>(self.lock());
    auto r = weak.lock();
    if (!r) return;
    auto* rr = dynamic_cast<zk::RoleNode*>(r.get());
    if (rr) {
      rr->_status = 0;
      rr->recovery();
    }
    const eng::Vec2 local = path.endPoint + eng::Vec2{float(zk::N.random(-10, 3)), float(zk::N.random(-15, -5))};
    eng::Node* root = zk::OrviTool.rootNode();
    if (slide && root) r->placeFloor(slide->toRoot(local));
    else r->placeFloor();
    if (rr) rr->setIgnoreDetect(false);
    if (slide) slide->_people.reset();
  };
  auto release = [weak, formerAnchor, particle] {
    if (auto p = particle.lock()) p->removeFromParent();
    auto r = weak.lock();
    if (!r) return;
    // The anchor returns only now, half a second after landing, and the node's data is updated
    // afterwards so that it is taken with the restored anchor.
    if (formerAnchor) {
      zk::Tool.changeAnchorP(r.get(), *formerAnchor);
      r->updateNodeData();
    }
    r->_ignoreTouch = false;
    r->_ignoreDetect = false;
  };
  // The lean must stop before the turn to 0, or the per-frame update would overwrite the rotation.
  // The steps add up to 0.4 + 0.7 = 1.1 seconds before landing, just after the one-second curve
  // has ended.
  rider->line({{"delay", 0.4},
               {"fn", [self] {
                  if (auto s = std::dynamic_pointer_cast<S_slide>(self.lock())) s->closeIpdateMove();
                }},
               {"rotateTo", 0.7, 0},
               {"fn", land},
               {"delay", 0.5},
               {"fn", release}});
}

// --- Lean ----------------------------------------------------------------------------------

void S_slide::updateMoveEvent() {
  // Shifts the last position on before reading the new one, so the angle belongs to the latest
  // step of the path. A quadAngle of 30 gives a lean of 60; an angle of 0 gives 90, which wraps to
  // 0.
  _lastPos = _nowPos;
  auto rider = _people.lock();
  if (!rider) return;
  _nowPos = rider->position();
  const float q = zk::UPoint::quadAngle(_lastPos, _nowPos);
  float a = 90 - q;
  if (a >= 90) a -= 90;
  rider->setRotation(a);
}

void S_slide::loadUpdateMove() {
  setUpdateCallback([this](float) { updateMoveEvent(); });
}

void S_slide::closeIpdateMove() { clearUpdateCallback(); }

// --- The entrance ----------------------------------------------------------------------------

void S_slide::chuteMotion(zk::MovableNode* node, double lastTurn, std::function<void()> then) {
  // The node hops to (20, 123) while shrinking and tipping over, goes behind the cover, moves
  // right to (130, 123) and drops to (180, 43). The z changes only after the hop, so the node is
  // seen in front of the entrance until it is at the opening. The last scale, 0.3, does not depend
  // on the node's size.
  std::weak_ptr<eng::Node> weak = node->weak_from_this();
  const float size = node->_size;
  node->line({{"union", {{"jumpTo", 0.2, eng::Vec2{20, 123}, 10, 1}, {"scaleTo", 0.2, _insideSize * size}, {"rotateTo", 0.2, -90}}},
              {"fn", [weak] {
                 if (auto n = weak.lock()) n->setLocalZOrder(kInChuteZ);
               }},
              {"moveBy", 0.2, eng::Vec2{110, 0}},
              {"union", {{"rotateTo", lastTurn, 0}, {"moveBy", 0.2, eng::Vec2{50, -80}}, {"scaleTo", 0.2, 0.3}}},
              {"fn", std::move(then)}});
}

zk::DropAnswer S_slide::staticJudgeNodeFloor2(zk::SceneObject* node) {
  auto* mv = dynamic_cast<zk::MovableNode*>(node);
  if (!mv) return zk::DropAnswer::Refused;
  const eng::Vec2 d = convertToNodeSpace(node->dropPoint());
  auto keep = std::static_pointer_cast<zk::MovableNode>(mv->shared_from_this());
  zk::PlaceOptions o;
  o.pos = d;
  o.high = 0;
  o.z = kRiderZ;
  auto* role = dynamic_cast<zk::RoleNode*>(mv);
  // Only grown characters change the floor. Babies and items fall through to the shorter path
  // below, which neither locks nor scrolls the floor.
  if (role && !role->isBaby()) {
    thingFall(role);
    if (auto p = zk::Tool.createParticle(kEntranceParticle, this, 500)) p->setPosition(0, 130);
    zk::soundEffect.playEffect(kEntranceSound);
    // Locked before the motion begins: from here staticJudgeNode refuses further drops, so a
    // second character cannot start another floor change.
    lockFloor();
    mv->placeNode(this, o);
    role->sitAction();
    // Nothing in the chute can be taken out again.
    role->_ignoreTouch = true;
    std::weak_ptr<eng::Node> self = weak_from_this();
    std::weak_ptr<zk::RoleNode> weak = std::static_pointer_cast<zk::RoleNode>(keep);
    chuteMotion(mv, 0.2, [self, weak] {
      auto s = std::dynamic_pointer_cast<S_slide>(self.lock());
      auto r = weak.lock();
      if (s && r) s->intoTheSlide(r);
    });
    return zk::DropAnswer::Taken;
  }
  mv->placeNode(this, o);
  mv->_ignoreTouch = true;
  std::weak_ptr<zk::MovableNode> weak = keep;
  chuteMotion(mv, 0.4, [this, weak] {
    if (auto n = weak.lock()) sendDownChute(n);
  });
  return zk::DropAnswer::Taken;
}

void S_slide::intoTheSlide(const std::shared_ptr<zk::RoleNode>& role) {
  // The scroll starts first, so the view is already moving whether or not a body is there to carry
  // the character.
  floorScrollview(1);
  S_slide* body = rootSlide();
  if (!body) {
    // No body to ride: the character goes down unseen, marked for the ground floor's slide.
    markRoles(1);
    // Keeps the timing of slideEvent: the analytics call comes after 1.6 seconds and the floor
    // change after 1.8, as with a visible ride.
    line({{"delay", kDescentSeconds + 0.1}, {"fn", [] { zk::umengOP.call(kAnalytics); }},
          {"delay", 0.2}, {"fn", [this] {
             if (auto* m = mainLayer()) m->enterNextFloor(1, true, true);
           }}});
    return;
  }
  body->setVisible(true);
  // The character becomes the body's child before it is positioned, because the start point is in
  // the body's space.
  role->changeParent(body, kDescentZ);
  role->setPosition(body->_bezierPosTb.startPoint);
  body->slideEvent(role.get());
}

void S_slide::slideEvent(zk::RoleNode* raw) {
  if (!raw) return;
  auto role = std::static_pointer_cast<zk::RoleNode>(raw->shared_from_this());
  _people = role;
  _nowPos = _lastPos = role->position();
  role->setScale(0.2f * role->_size);
  const BezierPath path = _bezierPosTb;
  role->runAction(eng::A.union_({{"scaleTo", kDescentSeconds, role->_size / _size},
                                 {"bezierTo", kDescentSeconds, path.contrPoint1, path.contrPoint2, path.endPoint}}));
  role->sitAction();
  loadUpdateMove();
  std::weak_ptr<zk::RoleNode> weak = role;
  // These steps run on the body rather than on the character, so the floor change at the end is
  // still reached if the character has gone; the steps that need it check the weak pointer first.
  line({{"delay", 0.7},
        {"fn", [this, weak] {
           auto r = weak.lock();
           if (!r) return;
           if (auto p = zk::Tool.createParticle(kButtParticle, r.get(), -999)) {
             p->setPosition(r->contentSize().width / 2, 100);
             _buttParticle = p;
           }
         }},
        {"delay", 0.4},
        {"fn", [this, weak] {
           // At 1.1 seconds the curve still has 0.4 to run, but the lean stops here so that the
           // half-second turn upright is done by the time the character is set down at 1.6.
           closeIpdateMove();
           auto r = weak.lock();
           if (!r) return;
           r->setLocalZOrder(kRiderZ);
           roleChangeFloor(1);
           r->line({{"rotateTo", 0.5, 0}});
         }},
        {"delay", 0.5},
        {"fn", [this, weak, path] {
           auto r = weak.lock();
           if (!r || !parent()) return;
           r->_status = 0;
           r->recovery();
           const eng::Vec2 local = path.endPoint + eng::Vec2{float(zk::N.random(-10, 3)), float(zk::N.random(-10, 0))};
           // Set down without saving: its entry keeps the holder and the mark.
           zk::PlaceOptions o;
           o.pos = parent()->convertToNodeSpace(convertToWorldSpace(local));
           o.noSave = true;
           o.high = 5;
           r->placeNode(parent(), o);
           zk::umengOP.call(kAnalytics);
         }},
        {"delay", 0.2},
        {"fn", [this] {
           if (auto* m = mainLayer()) m->enterNextFloor(1, true, true);
         }}});
}

bool S_slide::handToGroundFloor(zk::SceneObject& node) {
  if (!node._myInfo) return false;
  auto* m = mainLayer();
  const int scene = m ? m->_sceneId : zk::OrviTool.sceneId();
  // An empty ground list takes it too: kept upstairs, the entry would stand past the floor's end.
  zk::EntryList& ground = zk::TOLVEN_NOW_UI_CONFIGS.list(scene, 1);
  // An entry already in the ground list counts as handed over and is not added again, which would
  // make the thing appear twice.
  if (zk::findEntry(ground, node._myInfo.get()).list) return true;
  // This copy keeps the entry alive between leaving its old list and joining the new one.
  zk::EntryPtr entry = node._myInfo;
  // Out of whichever list holds it, then into the ground floor's: a move, not a removal.
  zk::TOLVEN_NOW_UI_CONFIGS.detach(entry.get());
  ground.push_back(entry);
  return true;
}

// Writes the landing place into the entry, hands the entry over and removes the node. The point is
// scattered by up to 10 around kFoot, so x stays within 4630 to 4650 and y within 110 to 130. The
// world position is read before the node leaves its parent, as it depends on that parent. A node
// without an entry is simply removed.
void S_slide::sendDownChute(const std::shared_ptr<zk::MovableNode>& node) {
  const eng::Vec2 p{kFoot.x + float(zk::N.random(-10, 10)), kFoot.y + float(zk::N.random(-10, 10))};
  if (node->_myInfo) {
    zk::Params& params = node->_myInfo->params;
    params.setPoint("position", p);
    const float b = node->getBottomY(), w = node->worldPosition().y;
    params.set("z", -int(std::lround((p.y + b - w) * 10)));
    if (node->isRole()) {
      params.set("sceneId", zk::OrviTool.sceneId());
      params.set("nowIndex", 1);
    }
    handToGroundFloor(*node);
  }
  node->removeFromParent();
}

// --- Leaving -------------------------------------------------------------------------------

void S_slide::onExitTransitionStart() {
  closeIpdateMove();
  // Collected into a separate list first, because the loops below take nodes out of children(),
  // which must not change while it is being walked. The shared pointers also keep those nodes
  // alive.
  std::vector<std::shared_ptr<zk::MovableNode>> held;
  for (auto& c : children())
    if (auto m = std::dynamic_pointer_cast<zk::MovableNode>(c); m && !m->_categoryName.empty()) held.push_back(m);

  if (_tag == 2) {
    for (auto& n : held) {
      if (n->_myInfo) {
        // It lies on the ground floor now, so it takes that floor's depth rule (it was at the
        // chute's z, in front of everything).
        n->_myInfo->params.setPoint("position", kLeftInChute);
        n->_myInfo->params.set("z", floorZ(kLeftInChute.y));
        handToGroundFloor(*n);
      }
      // Handed over: the end of its motion must not hand it over again.
      n->removeFromParent();
    }
  } else if (auto* m = mainLayer()) {
    eng::Node* r = root();
    for (auto& n : held) {
      auto* role = dynamic_cast<zk::RoleNode*>(n.get());
      // The hidden body's character gets its ground-floor mark here, in case the descent was cut
      // off before its own marking step. Nothing is moved, and anything that is not a character is
      // passed over.
      if (m->_nowIndex == 2) {
        if (!role) continue;
        role->_status = 0;
        zk::markForFloor(*role, kHolder, 1, _bezierPosTb.endPoint);
        continue;
      }
      if (!r) continue;
      // Stops the ride's sequence, so its landing and release steps will not run; that is why
      // status, anchor and the two ignore flags are restored by hand below.
      n->stopAllActions();
      if (role) role->_status = 0;
      // An item caught mid-ride goes to the foot too, with the anchor its entry is built with.
      else zk::Tool.changeAnchorP(n.get(), n->_anchor);
      zk::PlaceOptions o;
      // The end point is converted to root space before the depth is taken, since floorZ needs the
      // height on the floor and not the height within the slide.
      o.pos = toRoot(_bezierPosTb.endPoint);
      o.high = 0;
      o.z = floorZ(o.pos->y);
      o.noSnd = true;
      o.noIgnore = true;
      n->_ignoreTouch = false;
      n->_ignoreDetect = false;
      n->placeNode(r, o);
    }
  }
  if (auto p = _buttParticle.lock()) p->removeFromParent();
  _buttParticle.reset();
}

// Busy while something is in the chute or on the ride (or, for the hidden body, coming down).
zk::Json S_slide::sceneState() const {
  bool busy = false;
  for (auto& c : children()) busy = busy || dynamic_cast<zk::MovableNode*>(c.get());
  return {{"busy", busy}};
}

ZK_REGISTER_KIND(S_slide);

}  // namespace lavira
