/*
 * Racks that hold items at fixed slots: a hanging string, a hook rack and an umbrella stand. A
 * subclass's hang gives the item to the rack with putOn, which makes it a child at the slot, then
 * plays liftAndDrop, whose steps depend on that parentage. Halfway through, the drop calls the
 * rack's shakeShelf, which goes through shakeOnce and its shared _shakeing flag. On the two hook
 * racks a shake that starts also swings the items. A touch on those racks stops the item's actions
 * first, so a drop still playing cannot go on moving it.
 */
#include "app/lavira/node/S_chili_kebab.h"

#include "engine/actions.h"
#include "engine/sprite.h"
#include "zk/movable_node.h"
#include "zk/sound.h"
#include "zk/tool.h"

namespace lavira {

namespace {

// An item's lift and drop onto its slot: up by `lift` at `liftDepth` while it turns upright, then
// at `depth` the rack shakes and `settled` runs after the item is down on the slot. The steps act
// only while the item still hangs on the rack.
void liftAndDrop(SlotRack& rack, zk::SceneObject* item, eng::Vec2 slot, float lift, int liftDepth, int depth,
                 std::function<void(zk::SceneObject&)> settled = {}) {
  item->setLocalZOrder(liftDepth);
  // The steps run over later frames, when rack or item may be gone, so they hold weak references
  // and lock them anew each time.
  std::weak_ptr<eng::Node> weakRack = rack.weak_from_this(), weakItem = item->weak_from_this();
  auto onRack = [weakRack, weakItem]() -> std::pair<SlotRack*, zk::SceneObject*> {
    auto r = weakRack.lock();
    auto i = weakItem.lock();
    // An item picked up and moved to another parent in mid-drop fails this test, so the remaining
    // callbacks neither change its depth nor shake the rack.
    if (!r || !i || i->parent() != r.get()) return {nullptr, nullptr};
    return {static_cast<SlotRack*>(r.get()), static_cast<zk::SceneObject*>(i.get())};
  };
  // With the slot at (29.6, 92.2) and a lift of 10, the item goes to (29.6, 102.2) in 0.2 s and
  // then comes down by 10, ending exactly on the slot. The two lifts must stay equal and opposite.
  item->line({{"union", {{"rotateTo", 0.2, 0.0}, {"moveTo", 0.2, slot + eng::Vec2{0, lift}}}},
              {"fn", [onRack, depth] {
                 auto [r, i] = onRack();
                 if (!r) return;
                 i->setLocalZOrder(depth);
                 r->shakeShelf();
               }},
              {"moveBy", 0.05, eng::Vec2{0, -lift}},
              {"fn", [onRack, settled] {
                 auto [r, i] = onRack();
                 if (!r) return;
                 // The rotateTo step turned the node upright; the stored angle has to agree with
                 // it before settled runs, since that callback may save the item.
                 if (auto* m = dynamic_cast<zk::MovableNode*>(i)) m->_angle = 0;
                 if (settled) settled(*i);
               }}});
}

// Places movable nodes only. Anything else returns early and keeps its present parent.
void putOn(SlotRack& rack, zk::SceneObject* item, eng::Vec2 slot, int depth) {
  auto* m = dynamic_cast<zk::MovableNode*>(item);
  if (!m) return;
  zk::PlaceOptions o;
  o.pos = slot;
  o.z = depth;
  m->placeNode(&rack, o);
}

// Changes the anchor keeping the item where it is, and writes it into the item's entry.
void setAnchorKept(zk::SceneObject& item, eng::Vec2 anchor) {
  zk::Tool.changeAnchorP(&item, anchor);
  item._anchor = anchor;
  if (item._myInfo) item._myInfo->params.setPoint("anchor", anchor);
}

// Runs the rack's shake steps unless a shake is under way; false then.
bool shakeOnce(SlotRack& rack, std::vector<eng::Step> steps) {
  // The flag stays set until the last step clears it, so a second item landing meanwhile adds no
  // overlapping shake.
  if (rack._shakeing) return false;
  rack._shakeing = true;
  std::weak_ptr<eng::Node> weak = rack.weak_from_this();
  // Appended after the caller's steps, so the rack accepts a new shake once the whole sequence has
  // played.
  steps.push_back({"fn", [weak] {
                     if (auto self = std::dynamic_pointer_cast<SlotRack>(weak.lock())) self->_shakeing = false;
                   }});
  rack.line(steps);
  return true;
}

}  // namespace

// --- HookRack ------------------------------------------------------------------------------

void HookRack::nodeTouchBegan(zk::DynamicNode* node) {
  if (!node) return;
  node->stopAllActions();
  node->setRotation(0);
  touched(*node);
}

void HookRack::shakeShelf() {
  // The swing depends on the shake having started; a refused shake leaves the hanging items alone.
  if (shakeOnce(*this, shakeSteps())) swingItems(swing_);
}

// --- S_chili_kebab -------------------------------------------------------------------------

S_chili_kebab::S_chili_kebab(zk::EntryPtr info) : HookRack(std::move(info), kSwing) {
  _categoryName = "s_chili_kebab";
  // The top centre anchor is a default and gives way to an anchor in the entry.
  if (!_myInfo || !_myInfo->params.has("anchor")) _anchor = {0.5f, 1};
  _posList = {{29.6f, 92.2f}, {26.8f, 74.6f}, {25.8f, 54.4f}, {25.4f, 32.9f}, {23, 10.5f}};
  _tolerance = 1;
  _hangDepth = 500;
}

void S_chili_kebab::onRender() {
  SlotRack::onRender();
  setContentSize(kSize);
  auto picture = eng::Sprite::create(kPicture);
  picture->setPosition(kSize.width / 2, kSize.height / 2);
  addChild(picture, 0);
}

void S_chili_kebab::initData() {
  SlotRack::initData();
  for (zk::SceneObject* o : heldNodes()) {
    // The position in the entry is preferred; the live position serves when there is no entry or
    // it has no such point.
    const eng::Vec2 at = o->_myInfo ? o->_myInfo->params.point("position", o->position()) : o->position();
    for (size_t i = 0; i < _posList.size(); ++i)
      if (at.distance(_posList[i]) < 1) {
        // The mirroring is derived again from the slot. An item saved at (26.8, 74.6) matches
        // index 1, whose flip is -1, so its x scale becomes minus its size. An item a unit or more
        // from every hook keeps its scale.
        o->setScaleX(o->_size * static_cast<float>(kFlipX[i]));
        break;
      }
  }
}

// A uniform scale of 1 also undoes the mirroring that hooks 2 and 4 gave the item.
void S_chili_kebab::touched(zk::DynamicNode& node) { node.setScale(1); }

void S_chili_kebab::hang(zk::SceneObject* item, size_t slot) {
  const eng::Vec2 at = _posList[slot];
  putOn(*this, item, at, _hangDepth);
  item->setScaleX(item->_size * static_cast<float>(kFlipX[slot]));
  // Refreshed once the item is down on its hook, so the saved place is the hook itself.
  liftAndDrop(*this, item, at, kLift, kLiftDepth, _hangDepth, [](zk::SceneObject& i) { i.updateNodeData(); });
}

std::vector<eng::Step> S_chili_kebab::shakeSteps() const {
  // These are absolute scales, so the last step brings the rack back to 1 whatever came before.
  return {{"scaleTo", 0.15, 1.0, 1.05}, {"scaleTo", 0.1, 1.0, 0.95}, {"scaleTo", 0.08, 1.0, 1.03}, {"scaleTo", 0.05, 1.0}};
}

// --- S_lavira_shelf ------------------------------------------------------------------------

S_lavira_shelf::S_lavira_shelf(zk::EntryPtr info) : HookRack(std::move(info), kSwing) {
  _categoryName = "s_lavira_shelf";
  _posList = {{14, 53}, {46.8f, 53}, {82.1f, 53}};
  _tolerance = 5;
  _hangDepth = 500;
  _foldsUmbrellas = true;
}

void S_lavira_shelf::onRender() {
  SlotRack::onRender();
  setContentSize(kSize);
  auto picture = eng::Sprite::create(kPicture);
  picture->setPosition(55, 55);
  addChild(picture, 0);
  // The hook tips in front of what hangs on them.
  for (eng::Vec2 p : _posList) {
    auto tip = eng::Sprite::create(kHookPicture);
    tip->setPosition(p);
    addChild(tip, kHookDepth);
  }
}

void S_lavira_shelf::initData() {
  SlotRack::initData();
  for (zk::SceneObject* o : heldNodes())
    if (o->_categoryName == "d_handbag") zk::Tool.changeAnchorP(o, kHangAnchor);
}

void S_lavira_shelf::touched(zk::DynamicNode& node) {
  // Both kinds go back to the bottom centre anchor once taken in hand, without a jump on screen.
  if (node._categoryName == kUmbrella || node._categoryName == "d_handbag") setAnchorKept(node, kLooseAnchor);
}

void S_lavira_shelf::hang(zk::SceneObject* item, size_t slot) {
  // The anchor is changed before placing, because the slot is where the anchor point goes: a
  // handbag then hangs from nine tenths of its height.
  if (item->_categoryName == "d_handbag") setAnchorKept(*item, kHangAnchor);
  zk::soundEffect.playEffect(kSound);
  const eng::Vec2 at = _posList[slot];
  putOn(*this, item, at, _hangDepth);
  liftAndDrop(*this, item, at, S_chili_kebab::kLift, S_chili_kebab::kLiftDepth, _hangDepth);
}

std::vector<eng::Step> S_lavira_shelf::shakeSteps() const {
  // Relative moves that must add up to zero: -4 + 6 - 4 + 2 = 0. Otherwise the rack would drift a
  // little with each shake.
  return {{"moveBy", 0.15, eng::Vec2{0, -4}},
          {"moveBy", 0.1, eng::Vec2{0, 6}},
          {"moveBy", 0.08, eng::Vec2{0, -4}},
          {"moveBy", 0.05, eng::Vec2{0, 2}}};
}

// --- S_umbrella_bucket ---------------------------------------------------------------------

S_umbrella_bucket::S_umbrella_bucket(zk::EntryPtr info) : SlotRack(std::move(info)) {
  _categoryName = "s_umbrella_bucket";
  _imgName = kPicture;
  _posList = {{27, 36.1f}, {20, 36.1f}, {37, 36.1f}};  // middle, left, right
  _tolerance = 5;
  _hangDepth = 1;
  _foldsUmbrellas = true;
}

void S_umbrella_bucket::onRender() {
  SlotRack::onRender();
  auto front = eng::Sprite::create(kFrontPicture);
  front->setAnchorPoint({0.5f, 0});
  front->setPosition(contentSize().width / 2, 4);
  addChild(front, kFrontDepth);
}

void S_umbrella_bucket::hang(zk::SceneObject* item, size_t slot) {
  const eng::Vec2 at = _posList[slot];
  // Placed before the lift is worked out, so the item's bottom is measured at its slot.
  putOn(*this, item, at, _hangDepth);
  // High enough to clear the stand's rim on the way in.
  float lift = getBottomY() + contentSize().height - item->getBottomY();
  // With the stand's bottom at 300, its height 60 and the item's bottom at 336, the lift is 24.
  // With the item's bottom at 355 it would be 5, and the minimum of 10 applies.
  if (lift <= kMinLift) lift = kMinLift;
  liftAndDrop(*this, item, at, lift, kLiftDepth, _hangDepth);
}

// A slight squash in height and back. Nothing is swung, so the result of shakeOnce is not needed.
void S_umbrella_bucket::shakeShelf() { shakeOnce(*this, {{"scaleTo", 0.15, 1.0, 0.95}, {"scaleTo", 0.15, 1.0, 1.0}}); }

ZK_REGISTER_KIND(S_chili_kebab);
ZK_REGISTER_KIND(S_lavira_shelf);
ZK_REGISTER_KIND(S_umbrella_bucket);

}  // namespace lavira
