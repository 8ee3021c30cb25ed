/*
 * Slides a drawer between two places and keeps its position, its parent's cover and the
 * touchability of its contents in step with _status. A tap enters changeDrawerStatus, which flips
 * the status and starts one of two slides; the last step of each clears _movetag. initData puts up
 * the same state without a slide. Drops are taken only while the drawer is open, and what it takes
 * is flagged against stacking until it is touched again.
 */
#include "app/lavira/node/S_drawer.h"

#include <algorithm>
#include <array>
#include <functional>

#include "app/lavira/node/Door.h"
#include "app/lavira/node/S_kid_bed.h"
#include "app/lavira/node/S_wardrobe.h"
#include "app/lavira/node/Surface.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/movable_node.h"
#include "zk/role_node.h"
#include "zk/sound.h"

namespace lavira {

namespace {
constexpr std::array<const char*, 3> kPlantPots = {"d_plant_pot", "d_plant_pot2", "d_plant_pot3"};

// The node and every descendant that has a category.
void setIgnoreDetect(eng::Node& node, bool ignore) {
  if (auto* o = zk::nodeCast<zk::SceneObject>(&node); o && !o->_categoryName.empty()) o->_ignoreDetect = ignore;
  for (auto& c : node.children()) setIgnoreDetect(*c, ignore);
}
}  // namespace

// The two closed places can differ: drawer 2 is built shut at (121.9, 10.7), but a tap slides it
// to (123.9, 8.7). For index 1 they are the same.
S_drawer::Places S_drawer::placesOf(int index) {
  switch (index) {
    case 2: return {{132.2f, -4.2f}, {121.9f, 10.7f}, {123.9f, 8.7f}};
    case 3: return {{623.9f, -3.8f}, {612.7f, 10.5f}, {614.7f, 8.5f}};
    default: return {{137.3f, 7.7f}, {124.6f, 21.1f}, {124.6f, 21.1f}};
  }
}

S_drawer::S_drawer(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_drawer";
  if (_tag != 1 && _tag != 2) {
    eng::engine().reportError("S_drawer: tag must be 1 (wardrobe) or 2 (bed), not " + std::to_string(_tag) + "; 1 used");
    _tag = 1;
  }
  const int fallbackIndex = _tag == 1 ? 1 : 2;
  _index = _myInfo ? _myInfo->params.integer("index", fallbackIndex) : fallbackIndex;
  // The index picks the places and, for tag 2, the bed's cover, so one that does not fit the tag
  // is replaced before either is looked up.
  const bool fits = _tag == 1 ? _index == 1 : (_index == 2 || _index == 3);
  if (!fits) {
    eng::engine().reportError("S_drawer: index " + std::to_string(_index) + " does not fit tag " + std::to_string(_tag) +
                              "; " + std::to_string(fallbackIndex) + " used");
    _index = fallbackIndex;
  }
  // 1 closed, 2 open (the other way round from the doors).
  _status = door::readStatus(*this, "S_drawer", kOpen);
  _imgName = kFolder + std::to_string(_tag) + "_1.png";
}

void S_drawer::onRender() {
  StaticNode::onRender();
  // In front of its cover at z 1 when open, as the wardrobe's (z 50) is.
  if (!_myInfo || _myInfo->params.at("z").is_null()) setLocalZOrder(kDefaultZ);
}

void S_drawer::loadOther() {
  StaticNode::loadOther();
  auto front = eng::Sprite::create(kFolder + std::to_string(_tag) + "_2.png");
  front->setPosition(_tag == 1 ? eng::Vec2{84.7f, 30.3f} : eng::Vec2{51.0f, 23.6f});
  addChild(front, kFrontZ);
}

eng::Sprite* S_drawer::cover() const {
  eng::Sprite* c = nullptr;
  if (_tag == 1) {
    if (auto* w = dynamic_cast<S_wardrobe*>(parent())) c = dynamic_cast<eng::Sprite*>(w->_mask.get());
  } else if (auto* b = dynamic_cast<S_kid_bed*>(parent())) {
    // Index 2 maps to slot 0 and index 3 to slot 1; the constructor allows no other index with tag
    // 2.
    const size_t i = static_cast<size_t>(_index - 2);
    if (i < b->_cabMask.size()) c = b->_cabMask[i].get();
  }
  if (!c && !coverChecked_) {
    coverChecked_ = true;
    eng::engine().reportError(std::string("S_drawer: its parent has no cover for it (") +
                              (_tag == 1 ? "the wardrobe's _mask" : "the bed's _cabMask") + "); it slides uncovered");
  }
  return c;
}

void S_drawer::setCoverZ(int z) {
  if (auto* c = cover()) c->setLocalZOrder(z);
}

void S_drawer::initData() {
  StaticNode::initData();
  const Places places = placesOf(_index);
  setPosition(_status == kOpen ? places.open : places.builtClosed);
  setCoverZ(_status == kOpen ? kCoverBehindZ : coverClosedZ());
  // Nothing is stacked on what lies in a drawer; a character in it counts as an item.
  for (auto& c : children())
    if (auto* o = zk::nodeCast<zk::SceneObject>(c.get()); o && !o->_myType.empty() && !o->isStatic()) {
      // Set from _size rather than from the current scale, so running this again gives the same
      // result.
      o->setScale(kScale * o->_size);
      setIgnoreDetect(*o, true);
    }
  if (_status == kClosed) setChildrenTouch(false);
}

// Reaches direct children only, unlike setIgnoreDetect, which walks the whole subtree. The front
// picture is no SceneObject and is passed over.
void S_drawer::setChildrenTouch(bool canTouch) {
  for (auto& c : children())
    if (auto* o = zk::nodeCast<zk::SceneObject>(c.get()); o && !o->_myType.empty()) o->_ignoreTouch = !canTouch;
}

zk::Json S_drawer::sceneState() const {
  auto* c = cover();
  return {{"status", _status}, {"busy", _movetag}, {"coverZ", c ? zk::Json(c->localZOrder()) : zk::Json()}};
}

void S_drawer::changeDrawerStatus() {
  // A tap during a slide is dropped, so it cannot flip the status or start a second slide over the
  // first.
  if (_movetag) return;
  _movetag = true;
  _status = _status % 2 + 1;
  if (_status == kClosed) {
    closeDrawer();
  } else {
    setChildrenTouch(true);  // from the tap on, though the cover stays in front
    openDrawer();
  }
}

void S_drawer::closeDrawer() {
  _movetag = true;
  setChildrenTouch(false);
  // The cover comes to the front before the slide, so the drawer moves in behind it. openDrawer
  // leaves it there until its own slide has ended, and only then sends it back.
  setCoverZ(coverClosedZ());
  zk::soundEffect.playEffect(kCloseSound);
  // The queued step holds a weak pointer, so it does not keep a removed drawer alive and does
  // nothing once the drawer is gone.
  std::weak_ptr<eng::Node> weak = weak_from_this();
  line({{"easing", "backout", eng::Step{"moveTo", kSlide, placesOf(_index).tapClosed}},
        {"fn", [weak] {
           if (auto s = std::static_pointer_cast<S_drawer>(weak.lock())) s->_movetag = false;
         }}});
}

void S_drawer::openDrawer() {
  _movetag = true;
  zk::soundEffect.playEffect(kOpenSound);
  std::weak_ptr<eng::Node> weak = weak_from_this();
  line({{"easing", "backout", eng::Step{"moveTo", kSlide, placesOf(_index).open}},
        {"fn", [weak] {
           if (auto s = std::static_pointer_cast<S_drawer>(weak.lock())) {
             s->_movetag = false;
             s->setChildrenTouch(true);
             s->setCoverZ(kCoverBehindZ);
           }
         }}});
}

zk::DropAnswer S_drawer::staticJudgeNode(zk::SceneObject* node) {
  if (!node || _status == kClosed || !dynamic_cast<zk::MovableNode*>(node)) return zk::DropAnswer::Refused;
  const eng::Rect r = node->boundingBoxWithChildren();
  const eng::Rect b = worldBoundingBox();
  const eng::Vec2 p = convertToNodeSpace({r.midX(), r.minY()});
  if (r.size.height > b.size.height) return zk::DropAnswer::Refused;
  if (std::find(kPlantPots.begin(), kPlantPots.end(), node->_categoryName) != kPlantPots.end())
    return zk::DropAnswer::Refused;
  const float width = contentSize().width;
  const float h = kScale * r.size.height, w = kScale * r.size.width;
  // The side margins apply to the middle of the node's bottom edge, not to its sides. The minimum
  // height is tested after scaling, so a node must be taller than 18.75 at full size (15 / 0.8).
  if (!(p.x > kSideMargin && p.x < width - kSideMargin && h < b.size.height && h > kMinHeight && w < b.size.width))
    return zk::DropAnswer::Refused;
  // The drop point only decides acceptance. The place asked for is 5 right of the middle whatever
  // the drop's x, and its y falls with height: a node 40 high gives 45 - 20 = 25, one 60 high
  // gives 15.
  surface::placeOnTop(*this, node, {width / 2 + kRightOfCentre, kTopY - r.size.height / 2},
                      {.size = kScale, .high = kHigh});
  setIgnoreDetect(*node, true);
  return zk::DropAnswer::Taken;
}

void S_drawer::nodeTouchBegan(zk::DynamicNode* node) {
  // Undoes, for the whole subtree, the flag set by staticJudgeNode or initData, so the item can be
  // stacked on again once it leaves.
  if (node) setIgnoreDetect(*node, false);
}

void S_drawer::roleTouchBegan(zk::RoleNode* role) {
  if (role) setIgnoreDetect(*role, false);
}

ZK_REGISTER_KIND(S_drawer);

}  // namespace lavira
