/*
 * Lets characters change floors and holds items on its steps; tag 2 is the landing upstairs, other
 * tags the flight downstairs. A character dropped here is placed, lets go of what it carries and,
 * unless it is a baby, starts the climb: the floor is locked, the view scrolls, the characters are
 * marked, and scrollEnded enters the next floor. On the floor reached, initData finds the arriving
 * character among the children, and after a delay the arrival animation ends in walkOff, which
 * puts it on the floor and makes it touchable again. Characters not being carried over are put
 * back on the floor.
 */
#include "app/lavira/node/S_stairs.h"

#include <cmath>

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/Floor2.h"
#include "app/lavira/node/Surface.h"
#include "engine/actions.h"
#include "zk/analytics.h"
#include "zk/globals.h"
#include "zk/orvi_tool.h"
#include "zk/random.h"
#include "zk/sound.h"
#include "zk/tool.h"

namespace lavira {

namespace {

// One step of the flight, in the stairs' own coordinates. rightEdge less kStepLeftEdge has to stay
// greater than widthBelow, or the x limits in dynamicNodeJudge1 would cross for the widest items:
// on the top step 121 - 6 = 115 against 100.
struct ItemStep {
  float widthBelow;  // the item must be narrower than this
  float dropAbove;   // and dropped above this height
  float rightEdge;
  float minY, maxY;
};
// Top step first: the first step that takes the item keeps it.
constexpr ItemStep kFlightSteps[] = {
    {100, 138, 121, 140, 145},
    {110, 106, 137, 110, 115},
    {130, 66, 153, 71, 76},
    {150, 5, 170, 27, 32},
};
constexpr float kStepLeftEdge = 6;

constexpr float kLandingWidthBelow = 300;
constexpr float kLandingEdge = 60;  // drop points this close to either side are refused
constexpr float kLandingMinX = 90, kLandingMaxX = 367, kLandingMinY = 11, kLandingMaxY = 115;

// Things lower on the floor get a higher order and are drawn in front: y 120 gives -120, y 300
// gives -300.
int floorZ(float y) { return -int(std::lround(y)); }

eng::Step jumps(const eng::Vec2* by, size_t n) {
  std::vector<eng::Step> steps;
  for (size_t i = 0; i < n; ++i) steps.push_back({"jumpBy", S_stairs::kJumpSeconds, by[i], S_stairs::kJumpHeight, 1});
  return eng::Step(eng::A.line(steps));
}

}  // namespace

S_stairs::S_stairs(zk::EntryPtr info) : FloorChangeHolder(std::move(info), kHolder) {
  _categoryName = "s_stairs";
  _canPlaceRole = true;
  // The arrival points and the walk-off heights are measured from the stairs' bottom edge.
  if (!_myInfo || !_myInfo->params.has("anchor")) _anchor = {0.5f, 0};
}

void S_stairs::addPicture(const char* path, int z, std::optional<eng::Vec2> at, std::optional<eng::Vec2> anchor,
                          bool breathes) {
  auto picture = zk::D.img(path);
  // A picture that cannot be had is skipped and the rest of the stairs is still built.
  if (!picture) return;
  if (anchor) picture->setAnchorPoint(*anchor);
  const eng::Size s = contentSize();
  picture->setPosition(at.value_or(eng::Vec2{s.width / 2, s.height / 2}));
  addChild(picture, z);
  if (breathes) Floor2::breathing2(picture.get());
}

void S_stairs::loadOther() {
  if (_tag == 2) loadTag2();
  else loadTag1();
}

void S_stairs::loadTag1() {
  // The size comes first, since addPicture centres pictures by it and the drop tests use its
  // width.
  setContentSize(kSizeFlight);
  addPicture("floor1/static/stairs/1.png", 0, std::nullopt);
  // The high order keeps the shadow over a character on the steps, whose order adjustZorder counts
  // down from 500.
  addPicture("floor1/static/stairs/shadow.png", 9999, eng::Vec2{36, 262});
}

void S_stairs::loadTag2() {
  setContentSize(kSizeLanding);
  const eng::Vec2 topCentre{0.5f, 1};
  addPicture("floor2/static/stairs/door.png", 0, std::nullopt);
  addPicture("floor2/static/stairs/curtain1.png", -1, eng::Vec2{154.8f, 585}, topCentre, true);
  addPicture("floor2/static/stairs/curtain2.png", -1, eng::Vec2{325.4f, 585}, topCentre, true);
  // From back to front the orders run wall, window, floor, steps, handrail, and after them the
  // curtains and the door.
  addPicture("floor2/static/stairs/wall1.png", -500, eng::Vec2{234.1f, 324.3f});
  addPicture("floor2/static/stairs/window.png", -499, eng::Vec2{155.8f, 423.1f});
  addPicture("floor2/static/stairs/handrail.png", -100, eng::Vec2{131.8f, 191.8f});
  addPicture("floor2/static/stairs/floor.png", -102, eng::Vec2{243.1f, 81.8f});
  addPicture("floor2/static/stairs/step.png", -101, eng::Vec2{251.2f, 155.8f});
}

eng::Rect S_stairs::getInteractiveBox() const {
  const eng::Size s = contentSize();
  // The margin widens the box to the left and below only, matching the bounds staticJudgeNode sets
  // for a character.
  const eng::Vec2 lo = convertToWorldSpace({-kRoleMargin, -kRoleMargin});
  const eng::Vec2 hi = convertToWorldSpace({s.width, s.height});
  // Smaller corner and absolute size keep the box valid when the stairs are mirrored.
  return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
}

std::vector<std::shared_ptr<zk::RoleNode>> S_stairs::roleChildren() const {
  // Returns a separate list, so callers can move characters off the stairs while looping over it.
  std::vector<std::shared_ptr<zk::RoleNode>> out;
  for (auto& c : children())
    if (auto r = std::dynamic_pointer_cast<zk::RoleNode>(c)) out.push_back(r);
  return out;
}

bool S_stairs::getHaveRole() const { return !roleChildren().empty(); }

bool S_stairs::arriving() const {
  auto* m = mainLayer();
  return m && m->_arriveFloor;
}

eng::Vec2 S_stairs::floorPosition() const {
  // Given in the root's space, where characters are put down; without a root or a parent the plain
  // position has to do.
  eng::Node* r = root();
  return r && parent() ? r->convertToNodeSpace(worldPosition()) : _position;
}

std::optional<eng::Vec2> S_stairs::dynamicNodeJudge1(float w, eng::Vec2 d) const {
  // An item 105 wide dropped at y 150 is too wide for the top step, but passes the second, being
  // under 110 and above 106. Its x limits are then 6 + 52.5 = 58.5 and 137 - 52.5 = 84.5, its y
  // limits 110 and 115.
  for (const ItemStep& step : kFlightSteps) {
    if (!(w < step.widthBelow && d.y > step.dropAbove)) continue;
    eng::Vec2 p = d;
    zk::Tool.limitNodePos(p, kStepLeftEdge + w / 2, step.rightEdge - w / 2, step.minY, step.maxY);
    return p;
  }
  return std::nullopt;
}

std::optional<eng::Vec2> S_stairs::dynamicNodeJudge2(float w, eng::Vec2 d) const {
  // The drop point decides whether the landing takes the item; the limits below then move the
  // place away from the edges by half the item's width.
  if (!(w < kLandingWidthBelow && d.x > kLandingEdge && d.x < contentSize().width - kLandingEdge)) return std::nullopt;
  eng::Vec2 p = d;
  zk::Tool.limitNodePos(p, kLandingMinX + w / 2, kLandingMaxX - w / 2, kLandingMinY, kLandingMaxY);
  return p;
}

zk::DropAnswer S_stairs::staticJudgeNode(zk::SceneObject* node) {
  auto* mv = dynamic_cast<zk::MovableNode*>(node);
  // While the floor is locked for a change, nothing is accepted, items included.
  if (!mv || floorLocked()) return zk::DropAnswer::Refused;
  const eng::Vec2 d = convertToNodeSpace(node->dropPoint());
  const float w = node->getInteractiveBox().size.width;
  auto* role = dynamic_cast<zk::RoleNode*>(node);
  std::optional<eng::Vec2> target;
  if (role) {
    if (d.y > -kRoleMargin && d.x > -kRoleMargin && d.x < contentSize().width) {
      // One character at a time: the next one is put on the floor, and the drop still counts as
      // taken.
      if (getHaveRole()) {
        mv->placeFloor();
        return zk::DropAnswer::Taken;
      }
      target = startPos();
    }
  } else if (node->isItem()) {
    target = _tag == 2 ? dynamicNodeJudge2(w, d) : dynamicNodeJudge1(w, d);
  }
  if (!target) return zk::DropAnswer::Refused;

  // Keeps the node alive while placeNode moves it to a new parent.
  auto keep = mv->shared_from_this();
  zk::PlaceOptions o;
  o.pos = *target + surface::anchorOffsetAt(*mv, mv->_size, mv->_angle);
  mv->placeNode(this, o);
  // A baby stays where it was placed and does not climb; as a child of the stairs it keeps them
  // occupied. _nowRole tells onExitTransitionStart whom to leave alone.
  if (role && !role->isBaby()) {
    thingFall(role);
    _nowRole = std::static_pointer_cast<zk::RoleNode>(role->shared_from_this());
    climbStairs(role);
  }
  return zk::DropAnswer::Taken;
}

void S_stairs::thingFall(zk::RoleNode* role) {
  if (role) dropCarried(*role, Carry::Hands);
}

void S_stairs::climbStairs(zk::RoleNode* role) {
  if (!role) return;
  // Locked before any animation starts, so staticJudgeNode refuses further drops from here on.
  lockFloor();
  double delay = kScrollDelayLanding;
  // Only the flight shows a climb, hopping while the character shrinks to 0.8 of its size. From
  // the landing the view just scrolls after its own delay.
  if (_tag != 2) {
    role->walkAction(false, false);
    zk::soundEffect.playEffect(kFlightSound);
    role->runAction(eng::A.union_({jumps(kClimb.data(), kClimb.size()), {"scaleTo", 1.0, 0.8 * role->_size}}));
    delay = kScrollDelayFlight;
  }
  const int target = _tag == 2 ? 1 : 2;
  line({{"delay", delay}, {"fn", [this, target] {
          floorScrollview(target);
          roleChangeFloor(target);
        }}});
}

void S_stairs::roleChangeFloor(int index) {
  // The marks wait until kMarkDelay after the scroll has been started.
  line({{"delay", kMarkDelay}, {"fn", [this, index] { markRoles(index); }}});
}

FloorChangeHolder::Mark S_stairs::markFor(int index) const {
  if (index == 2) return {kMarkUp, kMarkUpZ};
  return {kMarkDown, std::nullopt};
}

void S_stairs::scrollEnded(int index) {
  zk::umengOP.call(kAnalytics);
  if (auto* m = mainLayer()) m->enterNextFloor(index, true, true);
}

void S_stairs::initData() {
  auto roles = roleChildren();
  if (!arriving()) {
    // Left on the stairs when the floor was last left some other way.
    for (auto& r : roles) forcePlaceFloor(r.get());
    return;
  }
  for (auto& r : roles) {
    // Untouchable and at 0.7 of its size until the arrival animation grows it back and walkOff
    // frees it.
    r->_ignoreTouch = true;
    r->setScale(0.7f * r->_size);
  }
  if (!roles.empty()) line({{"delay", kArrivalDelay}, {"fn", [this] { arriveFloor(); }}});
}

void S_stairs::arriveFloor() {
  for (auto& r : roleChildren()) {
    if (_tag == 2) arriveFloor2(r.get());
    else arriveFloor1(r.get());
  }
}

void S_stairs::adjustZorder(zk::SceneObject* node, eng::Vec2 pos) const {
  if (!node) return;
  // Comes to 500 minus the height of the feet: at y 100 with the feet 40 below the origin, 500 -
  // 100 + 40 = 440. A character further down is thus drawn in front.
  const float z = 500 - pos.y - (node->getBottomY() - node->worldPosition().y);
  node->setLocalZOrder(int(std::lround(z)));
}

void S_stairs::loadUpdateMove(std::function<void()> fn) {
  setUpdateCallback([fn = std::move(fn)](float) { fn(); });
}

void S_stairs::closeUpdateMove() { clearUpdateCallback(); }

void S_stairs::walkOff(const std::shared_ptr<zk::RoleNode>& role, float dropMin, float dropMax) {
  // Sorting on the stairs ends first, as placeFloor is about to hand the character to the floor.
  closeUpdateMove();
  role->stopwalkAction(nullptr, false);
  eng::Node* r = root();
  if (!r) return;
  const float x = r->convertToNodeSpace(role->worldPosition()).x + float(zk::N.random(-10, 10));
  // Measured down from the stairs' position: at y 200 with limits 20 and 30 the character lands
  // between 170 and 180. x stays near where the character stood.
  const float y = floorPosition().y - float(zk::N.random(int(dropMin), int(dropMax)));
  role->placeFloor(eng::Vec2{x, y});
  role->_ignoreTouch = false;
}

void S_stairs::arriveFloor1(zk::RoleNode* raw) {
  if (!raw) return;
  auto role = std::static_pointer_cast<zk::RoleNode>(raw->shared_from_this());
  std::weak_ptr<zk::RoleNode> weak = role;
  role->_ignoreTouch = true;
  // The hops change the height all the time, so the order is recomputed on each update. The parent
  // check stops this for a character that has already left the stairs.
  loadUpdateMove([this, weak] {
    if (auto r = weak.lock(); r && r->parent() == this) adjustZorder(r.get(), r->position());
  });
  role->walkAction(false, false);
  zk::soundEffect.playEffect(kFlightSound);
  // Hops and growth run together; walkOff starts only when both are done.
  role->runAction(eng::A.line({{"union", {jumps(kDescend.data(), kDescend.size()), {"scaleTo", 1.0, role->_size}}},
                               {"fn", [this, weak] {
                                  if (auto r = weak.lock()) walkOff(r, 20, 30);
                                }}}));
}

void S_stairs::arriveFloor2(zk::RoleNode* raw) {
  if (!raw) return;
  auto role = std::static_pointer_cast<zk::RoleNode>(raw->shared_from_this());
  std::weak_ptr<zk::RoleNode> weak = role;
  role->_ignoreTouch = true;
  role->walkAction(false, false);
  zk::soundEffect.playEffect(kLandingSound);
  const eng::Vec2 rise[] = {kRiseStep, kRiseStep, kRiseStep, kRiseStep};
  // The hop in place runs until the character is put on the floor; the character's own walk end
  // does not stop it, so the stairs do.
  auto hop = std::make_shared<eng::ActionHandle>();
  // Drawn once per arrival, so characters leave the landing by different paths, mostly to the
  // left.
  const eng::Vec2 off{float(zk::N.random(-100, 10)), -150};
  role->runAction(eng::A.line(
      {{"union", {jumps(rise, 4), {"scaleTo", 0.6, role->_size}}},
       {"moveBy", 0.2, eng::Vec2{0, 30}},
       {"fn", [this, weak] {
          // The order is switched at the top of the small rise, before the character comes down on
          // the landing.
          if (auto r = weak.lock()) adjustZorder(r.get(), kStartLanding);
        }},
       {"moveBy", 0.2, eng::Vec2{0, -30}},
       {"fn", [this, weak, hop] {
          // Sorting by height starts only now, for the walk down across the landing.
          loadUpdateMove([this, weak] {
            if (auto r = weak.lock(); r && r->parent() == this) adjustZorder(r.get(), r->position());
          });
          if (auto r = weak.lock())
            *hop = eng::A.at(r.get(), eng::A.cycle({{"jumpBy", kJumpSeconds, eng::Vec2{0, 0}, kJumpHeight, 1}}));
        }},
       {"moveBy", 0.4, off},
       {"fn", [this, weak, hop] {
          hop->stop();
          if (auto r = weak.lock()) walkOff(r, 10, 20);
        }}}));
}

// Puts a character on the floor at once, with no walk or sound, and clears both ignore flags so
// that it can be used again.
void S_stairs::forcePlaceFloor(zk::RoleNode* role) {
  eng::Node* r = root();
  if (!role || !r) return;
  const eng::Vec2 at = floorPosition();
  const eng::Vec2 p{at.x + float(zk::N.random(-20, 20)), at.y - float(zk::N.random(10, 30))};
  zk::PlaceOptions o;
  o.pos = p;
  o.high = 0;
  o.z = floorZ(p.y);
  o.noSnd = true;
  o.noIgnore = true;
  role->_ignoreTouch = false;
  role->_ignoreDetect = false;
  role->placeNode(r, o);
}

void S_stairs::onExitTransitionStart() {
  closeUpdateMove();
  if (!root()) return;
  // The climbing character is left on the stairs because it goes on to the other floor; all
  // others, such as a seated baby, are put down here.
  auto carried = _nowRole.lock();
  for (auto& r : roleChildren())
    if (r != carried) forcePlaceFloor(r.get());
}

// Busy while a character is on the stairs: carried to the other floor, arriving, or a baby
// sitting there; the stairs then take no other character.
zk::Json S_stairs::sceneState() const { return {{"busy", getHaveRole()}}; }

ZK_REGISTER_KIND(S_stairs);

}  // namespace lavira
