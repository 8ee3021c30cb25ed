/*
 * Runs a safe that is opened and locked by a key. A dropped key flies into the lock through
 * operationSafeBox, and operationKey then turns it and calls the door's doorEvent; later taps
 * repeat the turn. While the safe is open, small items can be put inside. inserting_ and
 * _isRotateKey keep taps from starting a second turn, and the saved _isInside flag puts the key
 * back in the lock on load.
 */
#include "app/lavira/node/S_safeBox.h"

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/Surface.h"
#include "app/lavira/node/S_safeBox_door.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/analytics.h"
#include "zk/sound.h"
#include "zk/tool.h"

namespace lavira {

namespace {
eng::Sprite::Ptr addPicture(eng::Node* to, const char* path, eng::Vec2 at, int z) {
  auto s = eng::Sprite::create(path);
  s->setPosition(at);
  to->addChild(s, z);
  return s;
}
}  // namespace

S_safeBox::S_safeBox(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_safeBox";
  _imgName.clear();  // no picture of its own
  if (_myInfo) _keyImagName = _myInfo->params.text("keyImagName");
  setContentSize({kSide, kSide});
}

void S_safeBox::onRender() {
  // The base renders first, then the layers are added around the items.
  StaticNode::onRender();
  // Behind the items inside (they stand at z 0), so that they show through the open door.
  addPicture(this, kBack, {kSide / 2, kSide / 2}, -1);
  addPicture(this, kFront, {50.7f, 54.3f}, 600);
  addPicture(this, kMask, {49.3f, 78.3f}, 650);
  _knob = addPicture(this, kKnob, {74.2f, 80.4f}, 650);
}

void S_safeBox::initData() {
  StaticNode::initData();
  for (auto& c : children()) {
    auto* item = dynamic_cast<zk::DynamicNode*>(c.get());
    if (!item) continue;
    const bool inLock = item->_categoryName == "d_key" && item->_myInfo &&
                        item->_myInfo->params.integer("_isInside", 0) == 1;
    // Only the first key saved as inside becomes the lock's key; any further one is treated as
    // ordinary contents.
    if (inLock && !lockedKey()) {
      _key = std::static_pointer_cast<zk::DynamicNode>(item->shared_from_this());
      continue;
    }
    // The same scale a drop gets in staticJudgeNode, so a loaded item looks as it did when put in.
    item->setScale(kInsideSize * item->_size);
    setIgnoreDetct(item);
  }
  if (!door() && !reportedNoDoor_) {
    reportedNoDoor_ = true;
    eng::engine().reportError("S_safeBox: no S_safeBox_door; the key turns but nothing opens");
  }
}

void S_safeBox::onEnterTransitionFinish() {
  StaticNode::onEnterTransitionFinish();
  if (auto* m = Main::current()) m->_safeBox = Main::weakOf(this);
}

std::shared_ptr<S_safeBox_door> S_safeBox::door() {
  auto* m = Main::current();
  return m ? Main::partner<S_safeBox_door>(m->_safeBoxDoor) : nullptr;
}

// A key counts only while it is still a child of the safe. Once it is gone or has another parent,
// the stale reference is dropped here, so callers need no check of their own.
zk::DynamicNode* S_safeBox::lockedKey() {
  auto k = _key.lock();
  if (k && k->parent() == this) return k.get();
  _key.reset();
  return nullptr;
}

void S_safeBox::onTouchBegan2(float, float) {
  if (!inserting_ && lockedKey()) operationKey();
}

zk::DropAnswer S_safeBox::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  auto* item = dynamic_cast<zk::DynamicNode*>(node);
  // With a key already in the lock, a second one falls through and is handled like any other item.
  if (item && item->_categoryName == "d_key" && !lockedKey()) {
    if (item->_myInfo) item->_myInfo->params.set("_isInside", 1);
    operationSafeBox(item);
    return zk::DropAnswer::Taken;
  }
  if (node->isRole()) return zk::DropAnswer::Refused;
  // The node's box measured in the safe's own units.
  const eng::Rect box = node->getInteractiveBox();
  const eng::Vec2 o = convertToNodeSpace(box.origin);
  // Converting both corners takes scaling into account: in a safe scaled to 0.5, a box 50 wide in
  // the world measures 100.
  const eng::Vec2 far = convertToNodeSpace({box.maxX(), box.maxY()});
  const float w = far.x - o.x, h = far.y - o.y;
  if (item && _isOpen && w <= kMaxItemWidth && h <= kMaxItemHeight) {
    eng::Vec2 p = surface::dropPointIn(*this, *node);
    zk::Tool.limitNodePos(p, kInsideLeft + w / 2, kInsideRight - w / 2, kInsideMinY, kInsideMaxY);
    setIgnoreDetct(node);
    zk::PlaceOptions opt;
    // p means the bottom centre, so the offset corrects for nodes with another anchor.
    opt.pos = p + zk::Tool.getChangeAnchorOffset(node, {0.5f, 0});
    opt.size = kInsideSize * node->_size;
    opt.high = kInsideHigh;
    item->placeNode(this, opt);
    return zk::DropAnswer::Taken;
  }
  placeFloor(node, 0, true);
  return zk::DropAnswer::Taken;
}

void S_safeBox::setIgnoreDetct(zk::SceneObject* node) {
  if (node) node->_ignoreDetect = true;
}

void S_safeBox::operationSafeBox(zk::DynamicNode* key) {
  if (!key) return;
  const eng::Size size = key->contentSize();
  const eng::Vec2 end{kKeyholeX, kKeyholeTop - size.height / 2};
  // Must be read before placeNode gives the key its new place.
  const eng::Vec2 releasedAt = convertToNodeSpace(key->worldPosition());
  zk::PlaceOptions opt;
  opt.pos = end;
  opt.z = kKeyZ;
  opt.high = 0;
  key->placeNode(this, opt);
  // Saved in the lock; shown from where it was let go.
  key->setLocalZOrder(kKeyFlyZ);
  key->setPosition(releasedAt);
  key->_ignoreTouch = true;
  _key = std::static_pointer_cast<zk::DynamicNode>(key->shared_from_this());
  // Blocks taps until the key has arrived or turned out to be gone; both endings below clear it.
  inserting_ = true;

  std::weak_ptr<eng::Node> weakSelf = weak_from_this();
  std::weak_ptr<zk::DynamicNode> weakKey = _key;
  const float w = size.width;
  // The key jumps to one key width left of its final place, then slides right by that width: with
  // a width of 40 it lands at end.x - 40 and moves 40. Both steps hold weak pointers, since the
  // safe or the key may be gone by then.
  key->line({{"jumpTo", 0.3, eng::Vec2{end.x - w, end.y}, 30, 1}, {"fn", [weakSelf, weakKey, w] {
               auto self = std::static_pointer_cast<S_safeBox>(weakSelf.lock());
               if (!self) return;
               auto k = weakKey.lock();
               if (!k || k->parent() != self.get()) {
                 self->_key.reset();
                 self->inserting_ = false;
                 return;
               }
               k->setLocalZOrder(kKeyZ);
               k->line({{"easing", "sineout", eng::Step{"moveBy", 0.4, eng::Vec2{w, 0}}}, {"fn", [weakSelf, weakKey] {
                          auto s = std::static_pointer_cast<S_safeBox>(weakSelf.lock());
                          auto kk = weakKey.lock();
                          if (!s) return;
                          s->inserting_ = false;
                          if (!kk) return;
                          s->operationKey(kk.get());
                          s->line({{"delay", 0.2}, {"fn", [weakSelf] {
                                     if (auto s2 = std::static_pointer_cast<S_safeBox>(weakSelf.lock())) s2->burst();
                                   }}});
                        }}});
             }}});
}

void S_safeBox::burst() {
  zk::soundEffect.playEffect(kBurstSound);
  // The particles are added to the parent, so their position is in the parent's space.
  eng::Node* p = parent();
  if (!p) return;
  const eng::Vec2 at = position() + eng::Vec2{0, contentSize().height / 2};
  for (const char* name : {"jiemilz", "jiemilz1"})
    if (auto ps = zk::Tool.createParticle(name, p, 1000)) ps->setPosition(at);
}

// Must run before the door moves: _isOpen still tells the state before the turn, so an open safe
// plays the locking sound.
void S_safeBox::operationKeySound() { zk::soundEffect.playEffect(_isOpen ? kLockSound : kOpenSound); }

void S_safeBox::operationKey(zk::DynamicNode* key) {
  zk::DynamicNode* k = key ? key : lockedKey();
  if (!k || _isRotateKey) return;
  _isRotateKey = true;
  operationKeySound();
  const eng::Vec2 oldAnchor = k->anchorPoint();
  // Centred so that the squeeze happens about the key's middle; the old anchor returns after the
  // last scale step.
  zk::Tool.changeAnchorP(k, {0.5f, 0.5f});
  k->_ignoreTouch = true;
  if (_knob) _knob->line({{"easing", "sineout", eng::Step{"rotateBy", 0.3, 360}}});

  std::weak_ptr<zk::DynamicNode> weakKey = std::static_pointer_cast<zk::DynamicNode>(k->shared_from_this());
  const float s = k->_size;
  // The y scale drops to a fifth and comes back, which looks like a turn: with _size 1 it goes 1,
  // 0.2, 1 in 0.4 seconds.
  k->line({{"scaleTo", 0.2, s, s * 0.2f}, {"scaleTo", 0.2, s}, {"fn", [weakKey, oldAnchor] {
             if (auto kk = weakKey.lock()) zk::Tool.changeAnchorP(kk.get(), oldAnchor);
           }}});

  // The timing lives on the safe, so a turn always ends even if the key is taken away.
  std::weak_ptr<eng::Node> weakSelf = weak_from_this();
  auto turned = [weakSelf, weakKey] {
    auto self = std::static_pointer_cast<S_safeBox>(weakSelf.lock());
    if (!self) return;
    // The key becomes touchable again only if it is still in the lock.
    if (auto kk = weakKey.lock(); kk && kk.get() == self->lockedKey()) kk->_ignoreTouch = false;
    self->_isRotateKey = false;
  };
  line({{"delay", 0.2}, {"fn", [weakSelf, turned] {
          auto self = std::static_pointer_cast<S_safeBox>(weakSelf.lock());
          if (!self) return;
          if (auto d = self->door()) {
            // The door receives turned as its callback, so _isRotateKey stays set until the door
            // calls it. Without a door it is called directly below, as otherwise no further turn
            // could start.
            d->doorEvent(turned);
            return;
          }
          if (!self->reportedNoDoor_) {
            self->reportedNoDoor_ = true;
            eng::engine().reportError("S_safeBox: no S_safeBox_door; the key turns but nothing opens");
          }
          turned();
        }},
        {"delay", 0.2}, {"fn", [weakSelf] {
          auto self = std::static_pointer_cast<S_safeBox>(weakSelf.lock());
          // Despite its name, _isFirst becomes true once the first turn has been counted, so the
          // counter is called once per safe object.
          if (!self || self->_isFirst) return;
          self->_isFirst = true;
          zk::umengOP.call(kCounter);
        }}});
}

void S_safeBox::nodeTouchBegan(zk::DynamicNode* node) {
  if (!node) return;
  // Undoes setIgnoreDetct for anything taken out, key or item.
  node->_ignoreDetect = false;
  if (node != lockedKey()) return;
  // Cleared so that initData does not put the key back in the lock on the next load.
  if (node->_myInfo) node->_myInfo->params.set("_isInside", 0);
  _key.reset();
  // Taking the key away sets off the door only when it is open; a closed one is left alone.
  if (auto d = door(); d && d->_isOpen) d->doorEvent();
}

zk::Json S_safeBox::sceneState() const {
  // Repeats the parent check of lockedKey, which cannot be called here because it may reset _key
  // and this method is const.
  auto k = _key.lock();
  return {{"open", _isOpen}, {"key", k && k->parent() == this}, {"turning", _isRotateKey}};
}

ZK_REGISTER_KIND(S_safeBox);

}  // namespace lavira
