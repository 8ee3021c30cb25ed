/*
 * Moves items and characters between parents and keeps an item's looks in step with its entry.
 * placeNode, placeFloor and changeParent first reparent the node and then call recordPlace, which
 * files the entry by where the node stands by then. DynamicNode::build reads the entry to restore
 * picture, dirt, wetness and ripeness, and later changes write the same keys for the next build. A
 * released clothes item searches the scroll root for a holder to hang on.
 */
#include "zk/movable_node.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "zk/clothes_holder.h"
#include "zk/main_layer_base.h"
#include "zk/orvi_tool.h"
#include "zk/sound.h"

namespace zk {

namespace {
// Items on the floor: the lower they stand, the further in front.
int floorZ(float y) { return -static_cast<int>(std::lround(y)); }
}  // namespace

MovableNode::MovableNode(EntryPtr info) : SceneObject(std::move(info)) {
  if (_myInfo) {
    _angle = static_cast<float>(_myInfo->params.number("angle", 0));
    _flipX = _myInfo->params.flag("flipX", false);
  }
}

void MovableNode::placeNode(eng::Node* container, const PlaceOptions& o) {
  // Putting a node into itself or into something it carries would close a loop in the tree, so
  // nothing is changed then.
  if (!container || container == this || isAncestorOf(container)) return;
  // Taken before reparenting, while the old parent still defines it; without o.pos it is converted
  // to the container's space, so the node stays where it was.
  eng::Vec2 world = worldPosition();
  eng::Vec2 pos = o.pos ? *o.pos : container->convertToNodeSpace(world);
  int z = o.z.value_or(localZOrder());
  reparent(container, z);
  setPosition(pos);
  setScale(o.size.value_or(_size));
  if (o.angle) _angle = *o.angle;
  setRotation(_angle);
  if (!o.noIgnore) _ignoreDetect = true;
  if (o.high && *o.high != 0) landFrom(*o.high);
  if (!o.noSnd) soundEffect.playEffect(kDropSound);
  if (!o.noSave) OrviTool.recordPlace(this);
}

void MovableNode::placeFloor(std::optional<eng::Vec2> floorPoint) {
  auto* layer = OrviTool.mainLayer();
  eng::Node* floorNode = layer ? layer->getFloorNode(this) : OrviTool.rootNode();
  if (!floorNode) return;
  eng::Vec2 p = floorPoint ? *floorPoint : OrviTool.getFloorPoint(this);
  // A node at y 100 gets z -100 and is drawn over one at y 300, which gets z -300.
  reparent(floorNode, floorZ(p.y));
  setPosition(p);
  setScale(_size);
  setRotation(_angle);
  _ignoreDetect = false;
  OrviTool.recordPlace(this);
}

void MovableNode::placeStaticNode(eng::Vec2 world) {
  auto* layer = OrviTool.mainLayer();
  if (!layer) return;
  // The lock keeps the skipped object alive throughout the drop; if it is gone already, null is
  // passed.
  auto skip = _judgeNode.lock();
  layer->drag().drop(this, world, skip.get());
}

void MovableNode::changeParent(eng::Node* parent, int z) {
  if (!parent) return;
  reparent(parent, z, true);
  OrviTool.recordPlace(this);
}

void MovableNode::landFrom(float high) {
  // The landing point is the position at the time of the call, so callers set that first; the node
  // then jumps up and falls back to it in 0.2 seconds.
  eng::Vec2 target = position();
  setPosition(target.x, target.y + high);
  eng::A.at(this, eng::A.line({{"easing", "in", eng::Step{"moveTo", 0.2, target}, 2}}));
}

DynamicNode::DynamicNode(EntryPtr info) : MovableNode(std::move(info)) {
  _myType = "DynamicNode";
  std::string kind = _myInfo ? _myInfo->node : "D_item";
  // "D_cup" becomes "d_cup", and a kind without the prefix just gains "d_". isClothes and the
  // offers... tests compare with this name.
  _categoryName = "d_" + (kind.rfind("D_", 0) == 0 ? kind.substr(2) : kind);
  if (_myInfo) _basketIndex = _myInfo->params.integer("basketIndex", 0);
}

void DynamicNode::build() {
  // The name is made in place (every item of a floor is built on each change).
  if (!_imgName.empty() || !_myInfo) {
    rawPicture_ = _imgName;
  } else {
    // The kind's picture folder, one picture per tag.
    const Json& folder = _myInfo->params.at("imgPath");
    if (folder.is_string() && !folder.get_ref<const std::string&>().empty()) {
      rawPicture_ = folder.get_ref<const std::string&>();
    } else {
      rawPicture_ = "dynamic/";
      // Appending from index 2 skips the "d_": a "d_cup" with tag 3 ends up as
      // "dynamic/cup/3.png".
      rawPicture_.append(_categoryName, 2).push_back('/');
    }
    char tag[16];
    rawPicture_.append(tag, std::to_chars(tag, tag + sizeof tag, _tag).ptr).append(".png");
  }
  // rawPicture_ keeps the uncooked name even when the cooked one is shown, so ripening(false) can
  // go back to it.
  ripe_ = offersRipening() && _myInfo && _myInfo->params.flag("ripe", false);
  setPicture(ripe_ ? cookedPicture(rawPicture_) : rawPicture_);
  setAnchorPoint(_anchor);
  setPosition(_position);
  setScale(_size);
  setRotation(_angle);
  setFlipX(_flipX);
  // The name check keeps a repeated build from adding a second dirt sprite or resetting how much
  // has been washed off.
  if (_myInfo && _myInfo->params.flag("dirty", false) && !childByName("dirt")) {
    auto dirt = eng::Sprite::create(kDirtPicture);
    dirt->setName("dirt");
    const auto cs = contentSize();
    dirt->setPosition(cs.width / 2, cs.height / 2);
    addChild(dirt, 1);
    dirtLeft_ = kDirtSteps;
  }
  if (_myInfo && _myInfo->params.flag("wet", false)) showWetAndWrinkle();
}

void DynamicNode::setNodeStatus(int status) {
  if (status != 1 && status != 2) return;
  _status = status;
  if (_myInfo) _myInfo->params.set("status", status);
}

namespace {
// Visits descendants only, never n itself, and goes on through nodes that are not clothes, so
// clothes below them count too. f must not add or remove children, as the loops are still walking
// them.
template <class F>
void forEachStackedClothes(const eng::Node* n, F&& f) {
  for (auto& c : n->children()) {
    if (auto* d = nodeCast<DynamicNode>(c.get()); d && d->isClothes()) f(*d);
    forEachStackedClothes(c.get(), f);
  }
}
}  // namespace

int DynamicNode::getSelfClothNum() const {
  int n = 1;
  forEachStackedClothes(this, [&](DynamicNode&) { ++n; });
  return n;
}

void DynamicNode::placeToNotStack() {
  notStack_ = true;
  _ignoreDetect = true;
  forEachStackedClothes(this, [](DynamicNode& d) { d._ignoreDetect = true; });
}

void DynamicNode::takeOutoNotStack() {
  // Only the carried clothes take drops again here; the item's own _ignoreDetect is left to
  // whatever places it next.
  notStack_ = false;
  forEachStackedClothes(this, [](DynamicNode& d) { d._ignoreDetect = false; });
}

void DynamicNode::setBasketIndex(int index) {
  _basketIndex = index;
  if (_myInfo) _myInfo->params.set("basketIndex", index);
}

void DynamicNode::showWetAndWrinkle() {
  // build() comes here with `wet` already true, and setting the same value changes nothing, so the
  // entry's version stays as it was.
  if (_myInfo) _myInfo->params.set("wet", true);
  const eng::Vec2 at{contentSize().width / 2, 19.9f};
  for (const char* name : {"_water", "_wrinkle"}) {
    if (childByName(name)) continue;
    auto overlay = eng::Sprite::create(name == std::string("_water") ? kWetPicture : kWrinklePicture);
    overlay->setName(name);
    overlay->setPosition(at);
    addChild(overlay, 2);
  }
}

eng::Vec2 DynamicNode::topCentreWorld() const {
  const auto cs = contentSize();
  return convertToWorldSpace({cs.width / 2, cs.height});
}

void DynamicNode::onRelease() {
  MovableNode::onRelease();
  if (isClothes()) hangOnNearestHolder();
}

bool DynamicNode::hangOnNearestHolder() {
  auto* layer = OrviTool.mainLayer();
  if (!layer || !layer->_bg) return false;
  const eng::Vec2 top = topCentreWorld();
  ClothesHolder* best = nullptr;
  // Starting at kReach makes one comparison do both jobs: holders further off are passed over, and
  // each accepted one shrinks the distance the next must meet. At equal distance the later one
  // visited wins.
  float bestD = ClothesHolder::kReach;
  // Holders hidden with what holds them (a shut wardrobe) are out of reach.
  std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
    // Skipping the item's own subtree keeps it from hanging on a holder that it carries itself.
    if (!n->isVisible() || n == this) return;
    if (auto* h = dynamic_cast<ClothesHolder*>(n)) {
      const float d = top.distance(h->clothesPointWorld());
      if (d <= bestD && h->acceptsClothes(this)) {
        best = h;
        bestD = d;
      }
    }
    for (auto& c : n->children()) walk(c.get());
  };
  walk(layer->_bg.get());
  if (!best) return false;
  best->placeNodeToHanger(this);
  // An item still in the drag layer was not moved by the holder, so its status is left alone.
  if (parent() != layer->dragLayer()) setNodeStatus(1);
  return true;
}

void DynamicNode::dirtyFadeOut() {
  if (dirtLeft_ <= 0) return;
  if (--dirtLeft_ == 0) return clearDirt(0.3);
  // With three steps the opacity goes to 255 * 2 / 3 = 170, then 85; the third call goes to
  // clearDirt instead. Multiplying first keeps the integer division from giving 0.
  if (auto dirt = childByName("dirt")) eng::A.at(dirt.get(), eng::A.line({{"fadeTo", 0.3, 255 * dirtLeft_ / kDirtSteps}}));
}

void DynamicNode::cleanBlot(double seconds) {
  if (offersCleanBlot() && dirtLeft_ > 0) clearDirt(seconds);
}

void DynamicNode::clearDirt(double seconds) {
  // The count and the entry are cleared at once, not when the fade ends, so a save made during the
  // fade already has the item without dirt.
  dirtLeft_ = 0;
  if (_myInfo) _myInfo->params.erase("dirty");
  if (auto dirt = childByName("dirt")) {
    // Without its name the fading sprite is no longer found as "dirt", so a build meanwhile can
    // add a new one.
    dirt->setName("");
    eng::A.at(dirt.get(), eng::A.line({{"fadeOut", seconds}, {"remove"}}));
  }
}

std::string DynamicNode::cookedPicture(const std::string& raw) {
  const std::string ext = ".png";
  // "dynamic/foodFruit/2.png" gives "dynamic/foodFruit/2_cooked.png"; a name without the extension
  // gets "_cooked" at its end. The size test comes first because the subtraction would wrap on a
  // shorter name.
  if (raw.size() >= ext.size() && raw.compare(raw.size() - ext.size(), ext.size(), ext) == 0)
    return raw.substr(0, raw.size() - ext.size()) + "_cooked" + ext;
  return raw + "_cooked";
}

void DynamicNode::ripening(bool ripe) {
  if (!offersRipening() || ripe == ripe_) return;
  ripe_ = ripe;
  if (_myInfo) {
    if (ripe) _myInfo->params.set("ripe", true);
    else _myInfo->params.erase("ripe");
  }
  setPicture(ripe ? cookedPicture(rawPicture_) : rawPicture_);
}

void DynamicNode::floatOnce(int place) {
  const float dir = place % 2 == 1 ? 1.f : -1.f;
  auto& rnd = eng::engine();
  const float d = static_cast<float>(rnd.randomInt(20, 40)) / 10.f;
  const double t = static_cast<double>(rnd.randomInt(50, 60)) / 100.0;
  // The second move undoes the first, so bobs do not make the item drift: place 1 with d 3 goes by
  // (-3, -1), then by (3, 1).
  _moveAct = eng::A.at(this, eng::A.line({{"moveBy", t, eng::Vec2{-d * dir, -dir}}, {"moveBy", t, eng::Vec2{d * dir, dir}}}));
  dirtyFadeOut();
}

void DynamicNode::canAppearWater(const eng::Node*) {
  if (!offersAppearWater() || showsWater()) return;
  auto water = eng::Sprite::create(kCupWaterPicture);
  water->setName("cupWater");
  const auto cs = contentSize();
  water->setAnchorPoint({0.5f, 0});
  water->setPosition(cs.width / 2, cs.height * 0.15f);
  // The width follows the cup: at 60 the scale is 60 * 0.7 / 30 = 1.4. The lower limit of 0.1
  // keeps the water from vanishing on a picture with no width.
  water->setScale(std::max(0.1f, cs.width * 0.7f / 30.f), 1);
  water->setOpacity(0);
  addChild(water, 1);
  eng::A.at(water.get(), eng::A.line({{"fadeIn", 0.3}}));
}

}  // namespace zk
