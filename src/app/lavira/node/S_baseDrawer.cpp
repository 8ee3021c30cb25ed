/*
 * Slides a drawer's body, front and mask as one and takes items into the body. The constructor
 * reads the settings, loadOther builds the pieces at their shut positions, and initData then
 * shifts them if the drawer starts open, so it needs them built. Taps and drops come in through
 * the mask: a tap leads to slide, a drop to judge and, if the item fits, to jumpInside. _isOpen
 * changes when a slide starts, while _isMove stays set until it ends.
 */
#include "app/lavira/node/S_baseDrawer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/lavira/node/KitchenPlace.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/globals.h"
#include "zk/movable_node.h"
#include "zk/sound.h"

namespace lavira {

namespace {

// Keeps messages short: 1 prints as 1, where std::to_string would give 1.000000.
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

S_baseDrawer::S_baseDrawer(zk::EntryPtr info)
    : S_baseDrawer(std::move(info), {"s_baseDrawer", true, 40, {10, 166, 10, 65}, {115, 80}, 1}) {}

S_baseDrawer::S_baseDrawer(zk::EntryPtr info, const Table& t) : StaticNode(std::move(info)) {
  _categoryName = t.category;
  _isOpen = t.open;
  _openOffset = t.openOffset;
  _limitArea = t.limitArea;
  _limitRect = t.limitRect;
  _insideSize = t.insideSize;
  _ignoreDetect = true;  // drops reach it through the mask
  _imgName.clear();      // the body's picture is a child
  if (!_myInfo) return;
  // A null value silently keeps the class default; only a value of the wrong type is reported.
  const zk::Json& open = _myInfo->params.at("isOpen");
  if (!open.is_null()) {
    if (open.is_boolean()) _isOpen = open.get<bool>();
    else
      eng::engine().reportError(std::string(who()) + ": isOpen must be true or false, not " + open.dump() + "; " +
                                (t.open ? "open" : "shut") + " used");
  }
  const zk::Json& inside = _myInfo->params.at("insideSize");
  if (!inside.is_null()) {
    // The number multiplies item scales, so zero, negative and infinite values are turned down:
    // 0.5 is used, 0 is reported and the table's value stays.
    const bool ok = inside.is_number() && std::isfinite(inside.get<double>()) && inside.get<double>() > 0;
    if (ok) _insideSize = inside.get<float>();
    else
      eng::engine().reportError(std::string(who()) + ": insideSize must be a positive number, not " + inside.dump() +
                                "; " + number(t.insideSize) + " used");
  }
}

S_baseDrawer::Pieces S_baseDrawer::pieces() const {
  return {{140, 100},
          "floor1/static/kitchen/drawer/2.png",
          {70, 70},
          "floor1/static/kitchen/drawer/mask.png",
          {207.2f, 179.6f},
          "floor1/static/kitchen/drawer/1.png",
          {0.5f, 0},
          std::nullopt};
}

void S_baseDrawer::onRender() {
  StaticNode::onRender();
  setContentSize(pieces().body);
}

void S_baseDrawer::loadOther() {
  buildPieces(pieces());
  loadMask();
}

void S_baseDrawer::buildPieces(const Pieces& pieces) {
  setContentSize(pieces.body);
  auto body = eng::Sprite::create(pieces.bodyPicture);
  body->setPosition(pieces.bodyAt);
  addChild(body, -1);  // behind whatever lies in the drawer
  eng::Node* holder = parent();
  // Without a parent there is nothing to carry the cover and front, so both stay null and later
  // code has to test for them.
  if (!holder) return;
  _cover = eng::Sprite::create(pieces.coverPicture);
  _cover->setPosition(pieces.coverAt);
  // Depths on the parent are _z for the body, _z + 1 for cover and mask and _z + 2 for the front,
  // which therefore hides the items in the body.
  holder->addChild(_cover, _z + 1);
  _door = eng::Sprite::create(pieces.doorPicture);
  _door->setAnchorPoint(pieces.doorAnchor);
  _door->setPosition(_position.x, pieces.doorY.value_or(_position.y));
  holder->addChild(_door, _z + 2);
  if (!counter())
    eng::engine().reportError(std::string(who()) + ": not inside a counter; what it does not take goes to the floor");
}

void S_baseDrawer::loadMask() {
  eng::Node* holder = parent();
  if (!holder) return;
  const eng::Size size = contentSize();
  _mask = S_normal::create({{"position", {_position.x, _position.y}},
                            {"contentSize", {size.width, size.height}},
                            {"name", "mask"}});
  _mask->_anchor = _anchor;  // the same area as the body
  _mask->_canPlaceRole = true;  // characters are handed to the counter through it
  holder->addChild(_mask, _z + 1);
  _mask->onRender();
  _mask->updateNodeData();
  // The mask belongs to the parent and could outlive the drawer, so its handlers hold the drawer
  // weakly.
  std::weak_ptr<eng::Node> weak = weak_from_this();
  _mask->staticJudgeHandler = [weak](zk::SceneObject* node) {
    auto self = std::static_pointer_cast<S_baseDrawer>(weak.lock());
    if (!self || !node) return zk::DropAnswer::Refused;
    if (self->_isOpen) self->staticJudgeNode(node);
    else if (auto* m = dynamic_cast<zk::MovableNode*>(node)) m->placeFloor();
    // Handled whatever the drawer or its counter said: the drag system floors what is left over.
    return zk::DropAnswer::Taken;
  };
  _mask->touchHandler = [weak](float x, float y) {
    auto self = std::static_pointer_cast<S_baseDrawer>(weak.lock());
    if (self && !zk::TH.isTouchAlpha(self->_door.get(), {x, y})) self->drawerEvent();
  };
}

void S_baseDrawer::initData() {
  StaticNode::initData();
  // A shut drawer is tapped through the mask; an open one needs the mask out of the way so that
  // onTouchBegan2 on the body can close it.
  if (_mask) _mask->_ignoreTouch = _isOpen;
  if (_isOpen) {
    // The built position is the shut one: with an offset of 40, a drawer at y 200 starts open at y
    // 160. The cover is left where it is.
    const eng::Vec2 down{0, -_openOffset};
    setPosition(position() + down);
    if (_door) _door->setPosition(_door->position() + down);
    if (_mask) _mask->setPosition(_mask->position() + down);
  }
  // Only items and characters are sorted by height; the body picture keeps its depth of -1 behind
  // them.
  for (auto& c : children())
    if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && (o->isItem() || o->isRole()))
      o->setLocalZOrder(getZorder(o, o->position()));
}

void S_baseDrawer::onTouchBegan2(float, float) {
  if (_isOpen) closeDrawer();
}

void S_baseDrawer::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  // Because _isOpen changes at the start of a slide, leaving halfway saves the state the drawer
  // was heading for.
  if (_myInfo) _myInfo->params.set("isOpen", _isOpen);
}

zk::Json S_baseDrawer::sceneState() const { return {{"open", _isOpen}, {"moving", _isMove}}; }

zk::StaticNode* S_baseDrawer::counter() const { return dynamic_cast<zk::StaticNode*>(parentObject()); }

void S_baseDrawer::drawerEvent() {
  if (_isOpen) closeDrawer();
  else openDrawer();
}

void S_baseDrawer::openDrawer() { slide(-_openOffset, true); }
void S_baseDrawer::closeDrawer() { slide(_openOffset, false); }

void S_baseDrawer::openEff() { zk::soundEffect.playEffect("sfx26113010"); }
void S_baseDrawer::closeEff() { zk::soundEffect.playEffect("sfx26113011"); }

// The moves are relative, so a call during a slide is dropped; that keeps them paired, -40 out and
// then +40 back. Both flags are set before the start hooks run, which therefore see the new state.
void S_baseDrawer::slide(float dy, bool opening) {
  if (_isMove) return;
  if (opening) openEff();
  else closeEff();
  _isMove = true;
  _isOpen = opening;
  // On closing the mask takes touches back at once, but on opening it gives them up only after its
  // own move has finished.
  if (!opening && _mask) _mask->_ignoreTouch = false;
  if (opening) openStartEvent();
  else closeStartEvent();
  const eng::Vec2 by{0, dy};
  auto move = [&](eng::Node* n, std::function<void()> then) {
    if (!n) return;
    std::vector<eng::Step> steps{{"easing", "backout", eng::Step{"moveBy", kSlideSeconds, by}}};
    if (then) steps.push_back({"fn", std::move(then)});
    n->line(steps);
  };
  std::weak_ptr<eng::Node> weak = weak_from_this();
  move(_door.get(), {});
  // Only the body's move reports the end of the slide; front and mask run beside it for the same
  // time.
  move(this, [weak, opening] {
    auto self = std::static_pointer_cast<S_baseDrawer>(weak.lock());
    if (!self) return;
    self->_isMove = false;
    if (opening) self->openOverEvent();
    else self->closeOverEvent();
  });
  if (opening) {
    std::weak_ptr<S_normal> mask = _mask;
    move(_mask.get(), [mask] {
      if (auto m = mask.lock()) m->_ignoreTouch = true;
    });
  } else {
    move(_mask.get(), {});
  }
}

zk::DropAnswer S_baseDrawer::staticJudgeNode(zk::SceneObject* node) { return judge(node, _limitArea); }

zk::DropAnswer S_baseDrawer::handToCounter(zk::SceneObject* node) {
  auto* c = counter();
  return c ? c->staticJudgeNode(node) : zk::DropAnswer::Refused;
}

// Sorts a drop into three outcomes: a d_plant_pot3 goes to the floor, an item that fits an open
// drawer jumps in, and the rest is offered to the counter.
zk::DropAnswer S_baseDrawer::judge(zk::SceneObject* node, const Area& area) {
  if (!node) return zk::DropAnswer::Refused;
  if (node->_categoryName == "d_plant_pot3") {
    if (auto* c = counter()) c->placeFloor(node);
    else if (auto* m = dynamic_cast<zk::MovableNode*>(node)) m->placeFloor();
    return zk::DropAnswer::Taken;
  }
  node->setScale(_insideSize * node->_size);
  const eng::Rect box = node->getInteractiveBox();
  const float w = box.size.width, h = box.size.height;
  const eng::Vec2 p = convertToNodeSpace(node->dropPoint());
  // The comparison is strict: with _insideSize 1 and the default 115 by 80 limit, an item of 110
  // by 70 goes in, while one exactly 115 wide goes to the counter.
  const bool takeIn = node->isItem() && _isOpen && _insideSize * w < _limitRect.width &&
                      _insideSize * h < _limitRect.height;
  if (!takeIn) return handToCounter(node);
  eng::Vec2 start = p, end = p;
  // Half the width is kept free at each side: an item 40 wide in the area from 10 to 166 lands
  // with x between 30 and 146. Only the landing point is limited; the jump still begins where the
  // item was dropped.
  zk::Tool.limitNodePos(end, area.minX + w / 2, area.maxX - w / 2, area.minY, area.maxY);
  if (node->_categoryName == "d_kitchenware") {
    // Start and end move by the same amount, so the path keeps its shape. For w 40, h 20 and an
    // anchor y of 0 the shift is (-20, 10); an anchor y of 0.5 gives no sideways shift.
    const eng::Vec2 shift{-w * (0.5f - node->anchorPoint().y), h / 2};
    start += shift;
    end += shift;
  }
  jumpInside(node, start, end, this);
  return zk::DropAnswer::Taken;
}

// The item flies in front of the drawer as a child of the parent, becomes a child of the body
// above the front's top edge, and sinks behind the front to its place.
void S_baseDrawer::jumpInside(zk::SceneObject* node, eng::Vec2 start, eng::Vec2 end, S_baseDrawer* target) {
  auto* m = dynamic_cast<zk::MovableNode*>(node);
  eng::Node* holder = parent();
  if (!m || !target || !holder) return;
  const eng::Vec2 off = kitchen::anchorOffsetIn(*this, *node);
  start += off;
  end += off;
  node->setScale(node->_size);
  node->_ignoreTouch = true;  // not to be picked up in the air
  m->changeParent(holder, _z + kJumpZ);
  // The position is set after the change of parent because it is now read in the parent's space.
  node->setPosition(holder->convertToNodeSpace(convertToWorldSpace(start)));
  // The height at which the item's lower edge clears the front. For a front 60 high, a landing
  // point at 20 in its space and an item 30 high anchored at its middle, h is 60 - 20 + 15 = 55. A
  // negative result means it is already clear, and the fall is skipped.
  float h = _door ? _door->contentSize().height - _door->convertToNodeSpace(convertToWorldSpace(end)).y +
                        node->contentSize().height * node->anchorPoint().y
                  : 0;
  if (h < 0) h = 0;
  const double dropTime = h == 0 ? 0 : kJumpSeconds;
  const eng::Vec2 raised = holder->convertToNodeSpace(convertToWorldSpace(end)) + eng::Vec2{0, h};
  const float inside = _insideSize * node->_size;
  std::weak_ptr<eng::Node> weakDrawer = target->weak_from_this();
  std::weak_ptr<eng::Node> weakNode = node->weak_from_this();
  // The steps are separate closures with copied captures; the shared int carries the depth found
  // in the first to the second.
  auto z = std::make_shared<int>(0);
  auto drawer = [weakDrawer] { return std::static_pointer_cast<S_baseDrawer>(weakDrawer.lock()); };
  auto item = [weakNode] { return std::dynamic_pointer_cast<zk::MovableNode>(weakNode.lock()); };
  node->line({{"union", {{"jumpTo", kJumpSeconds, raised, kJumpHeight, 1}, {"scaleTo", kJumpSeconds, inside}}},
              {"fn",
               [=] {
                 auto d = drawer();
                 auto n = item();
                 if (!n) return;
                 // If the drawer vanished during the flight, the item is put on the floor instead
                 // of being left in the air.
                 if (!d) return n->placeFloor();
                 *z = d->getZorder(n.get(), end);
                 n->reparent(d.get(), *z);
                 n->setPosition(end + eng::Vec2{0, h});
               }},
              {"moveBy", dropTime, eng::Vec2{0, -h}},
              {"fn", [=] {
                 auto d = drawer();
                 auto n = item();
                 // An item that has got another parent during the fall is not pulled back into the
                 // drawer.
                 if (!n || !d || n->parent() != d.get()) return;
                 n->_ignoreTouch = false;
                 zk::PlaceOptions o;
                 o.pos = end;
                 if (n->_categoryName == "d_clean_tool") o.pos->y += kCleanToolRaise;
                 o.high = kLandHigh;
                 o.size = inside;
                 o.z = *z;
                 // Kitchenware lands by the plain item placement, whatever its own class does.
                 if (n->_categoryName == "d_kitchenware") n->MovableNode::placeNode(d.get(), o);
                 else n->placeNode(d.get(), o);
               }}});
}

int S_baseDrawer::getZorder(const zk::SceneObject* node, eng::Vec2 point) const {
  if (!node) return 0;
  const float anchorHeight = node->worldPosition().y - node->worldBoundingBox().minY();
  // The height of the lower edge decides. With the anchor 10 above that edge, a point at y 50
  // gives 960 and one at y 20 gives 990, which is drawn in front.
  return static_cast<int>(std::lround(1000 - point.y + anchorHeight));
}

ZK_REGISTER_KIND(S_baseDrawer);

}  // namespace lavira
