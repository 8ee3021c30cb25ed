/*
 * Runs both laundry machines from one body of code, with the differences read from a LaundryTwin.
 * Building restores the door, the clothes' slots and a remembered run, which begins only in
 * onEnterTransitionFinish. After that, taps, the knob, the countdown and the opening door all end
 * in runStart or runStop, which drive sounds, drum, display, shaking and the knob together.
 * _touchTag is held from a tap until the knob has turned, and the two machines reach each other
 * through weak references in the main layer to share the shaking.
 */
#include "app/lavira/node/S_laundryMachine.h"

#include <cmath>

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_laundryButton.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/orvi_tool.h"
#include "zk/sound.h"
#include "zk/tool.h"

namespace lavira {

// The machine keeps a reference to its twin and not a copy, so a twin must outlive every machine
// built on it; static storage sees to that.
const LaundryTwin S_washer::kTwin{
    .kind = "S_washer",
    .category = "s_washer",
    .picture = "floor2/static/machine/washer/washer.png",
    .shadow = "floor2/static/machine/washer/shadow.png",
    .runKey = "washStatus",
    .slotKey = "washerIndex",
    .buttonCategory = "s_washer_button",
    .runSound = "sfx26116097",
    .loop = {8.322, 0.894},
    .openSound = "sfx26116095",
    .burst = "xiyijilz",
    .burstY = 90,
    .slot = {98.7f, 105.7f},
    .slotStep = 5.4f,
    .wetsClothes = true,
    .refusedInFrontOfPartner = false,
    .blinkStopsRunning = false,
    .drumBack = {97.6f, 100.6f},
    .rim = {97.6f, 100.6f},
    .shadowAt = {113.1f, 34.8f},
    .digitX = {85.8f, 98.4f, 116.7f, 129.3f},
    .separatorX = 107.5f,
    .digitY = 198.1f,
    .separatorY = 197.9f,
};

// Besides pictures and places, three flags change behaviour here. refusedInFrontOfPartner also
// serves as the mark of the dryer when a machine registers itself and looks up its partner.
const LaundryTwin S_dryer::kTwin{
    .kind = "S_dryer",
    .category = "s_dryer",
    .picture = "floor2/static/machine/dryer/dryer.png",
    .shadow = "floor2/static/machine/dryer/shadow.png",
    .runKey = "dryStatus",
    .slotKey = "dryerIndex",
    .buttonCategory = "s_dryer_button",
    .runSound = "sfx26116098",
    .loop = {13.395, 0.817},
    .openSound = "sfx26116094",
    .burst = "hongganjilz",
    .burstY = 80,
    .slot = {98.0f, 103.2f},
    .slotStep = 5.3f,
    .wetsClothes = false,
    .refusedInFrontOfPartner = true,
    .blinkStopsRunning = true,
    .drumBack = {97.7f, 84.7f},
    .rim = {95.4f, 85.6f},
    .shadowAt = {110.2f, 3.9f},
    .digitX = {72.1f, 85.3f, 108.3f, 123.4f},
    .separatorX = 96.7f,
    .digitY = 182.5f,
    .separatorY = 182.6f,
};

namespace {
// Gives null for a child that is not clothing, so loops over all children pass by the door, the
// knob and the sprites.
zk::DynamicNode* asClothes(eng::Node* n) {
  auto* d = zk::nodeCast<zk::DynamicNode>(n);
  return d && d->isClothes() ? d : nullptr;
}
// A missing entry or key falls back silently; a value that is present but neither 1 nor 2 is
// reported as well.
int readState(const zk::EntryPtr& e, const char* kind, const char* key, int fallback) {
  if (!e || !e->params.has(key)) return fallback;
  const zk::Json& v = e->params.at(key);
  if (v.is_number() && (v == 1 || v == 2)) return v.get<int>();
  eng::engine().reportError(std::string(kind) + ": " + key + " " + v.dump() + " is not 1 or 2; " +
                            std::to_string(fallback) + " used");
  return fallback;
}
}  // namespace

S_laundryMachine::S_laundryMachine(zk::EntryPtr info, const LaundryTwin& twin)
    : StaticNode(std::move(info)), twin_(twin) {
  _categoryName = twin_.category;
  _imgName = twin_.picture;
  _doorStatus = readState(_myInfo, twin_.kind, "doorStatus", kClosed);
  _runStatus = readState(_myInfo, twin_.kind, twin_.runKey, kStopped);
  // The two saved states can contradict each other; the open door wins.
  if (_doorStatus == kOpen && _runStatus == kRunning) {
    eng::engine().reportError(std::string(twin_.kind) + ": " + twin_.runKey + " 1 with the door open; stopped");
    _runStatus = kStopped;
  }
}

void S_laundryMachine::loadOther() {
  StaticNode::loadOther();
  auto add = [this](const std::string& picture, eng::Vec2 at, int z) {
    auto s = eng::Sprite::create(picture);
    s->setPosition(at);
    addChild(s, z);
    return s;
  };
  // The front copy, whose porthole is clear, lies over the clothes in the drum.
  add(twin_.picture, {0, 0}, 999)->setAnchorPoint({0, 0});
  // Layers from back to front: drum back 500, clothes 991 to 997, front copy and digits 999, rim
  // and spinning pictures 1000.
  add(kDrumBack, twin_.drumBack, 500);
  add(kRim, twin_.rim, 1000);
  _cloth = add(kCloth, twin_.rim, 1000);
  _water = add(kWater, twin_.rim, 1000);
  _bubble = add(kBubble, twin_.rim, 1000);
  add(twin_.shadow, twin_.shadowAt, -1);
  // The display reads 00 and 20. The first two digits never change, since a run lasts under a
  // minute; showSeconds replaces only the last two.
  static constexpr const char* kStartDigits[4] = {"0", "0", "2", "0"};
  for (int i = 0; i < 4; ++i) {
    _nums[i] = add(std::string(kDigits) + kStartDigits[i] + ".png", {twin_.digitX[i], twin_.digitY}, 999);
    _nums[i]->setOpacity(0);
  }
  _nums[4] = add(kSeparator, {twin_.separatorX, twin_.separatorY}, 999);
  _nums[4]->setOpacity(0);
  if (auto* m = Main::current()) {
    auto self = Main::weakOf<zk::StaticNode>(this);
    if (twin_.refusedInFrontOfPartner) m->_dryer = self;
    else m->_washer = self;
  }
}

S_laundryMachine* S_laundryMachine::partner() const {
  auto* m = Main::current();
  if (!m) return nullptr;
  auto p = Main::partner<S_laundryMachine>(twin_.refusedInFrontOfPartner ? m->_washer : m->_dryer);
  return p.get() == this ? nullptr : p.get();
}

S_laundryButton* S_laundryMachine::button() const {
  // The category has to match too, so a knob made for the other twin is not taken for this
  // machine's own.
  for (auto& c : children())
    if (auto* b = zk::nodeCast<S_laundryButton>(c.get()); b && b->_categoryName == twin_.buttonCategory) return b;
  return nullptr;
}

int S_laundryMachine::clothNum() const {
  int n = 0;
  for (auto& c : children())
    if (auto* d = asClothes(c.get())) n += d->getSelfClothNum();
  return n;
}

void S_laundryMachine::markInside(zk::DynamicNode* clothes) {
  // Clothes can be stacked on clothes, so the marking goes down through the whole pile. The lambda
  // calls itself, which is why it is held in a std::function.
  std::function<void(zk::DynamicNode*)> mark = [&](zk::DynamicNode* d) {
    d->_ignoreDetect = true;
    if (twin_.wetsClothes) d->showWetAndWrinkle();
    for (auto& c : d->children())
      if (auto* s = asClothes(c.get())) mark(s);
  };
  mark(clothes);
}

void S_laundryMachine::initData() {
  StaticNode::initData();
  if (!button()) eng::engine().reportError(std::string(twin_.kind) + ": no knob; a tap's lock is released at once");
  const int inside = clothNum();
  if (inside > kMaxClothes)
    eng::engine().reportError(std::string(twin_.kind) + ": " + std::to_string(inside) + " clothes inside, more than " +
                              std::to_string(kMaxClothes) + "; all kept, no more taken");
  // Slots follow the clothes inside, so heights in the drum stay apart after a rebuild.
  for (auto& c : children()) {
    auto* d = asClothes(c.get());
    if (!d) continue;
    // The slot saved in the garment's entry comes first, then its _basketIndex. A number outside 1
    // to 7 marks no slot, but the garment stays inside.
    int slot = d->_myInfo ? d->_myInfo->params.integer(twin_.slotKey, d->_basketIndex) : d->_basketIndex;
    if (slot >= 1 && slot <= kMaxClothes) {
      _clothLoc[slot - 1] = true;
      d->_basketIndex = slot;
    }
    markInside(d);
  }
  if (_doorStatus == kClosed) {
    closeDoor(true);
    // A run left on starts once the floor stands, with its partner registered.
    pendingRun_ = _runStatus == kRunning;
  } else {
    openDoor(true);
  }
  // Cleared only after pendingRun_ has read it. Nothing spins yet, and onEnterTransitionFinish
  // starts the run only if running() is false.
  _runStatus = kStopped;
}

void S_laundryMachine::onEnterTransitionFinish() {
  StaticNode::onEnterTransitionFinish();
  if (!pendingRun_) return;
  // Cleared before the start, so entering again cannot start the same remembered run twice.
  pendingRun_ = false;
  if (_doorStatus == kClosed && !running()) runStart();
}

void S_laundryMachine::onTouchBegan2(float, float) {
  if (_touchTag) return;
  // The lock is not cleared in this method when a run starts or stops: the knob's turn clears it
  // at its end, or releaseLock does at once if there is no knob.
  _touchTag = true;
  if (_doorStatus == kOpen) {
    _touchTag = false;
    return;
  }
  if (running()) runStop();
  else runStart();
}

zk::DropAnswer S_laundryMachine::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  const int count = clothNum();
  auto* clothes = dynamic_cast<zk::DynamicNode*>(node);
  // A pile goes in whole or not at all. With 5 inside, a pile of 2 gives 5 + 2 - 1 = 6, below 7,
  // and is taken; a pile of 3 gives 7 and is refused.
  const bool take = clothes && clothes->isClothes() && count < kMaxClothes &&
                    count + clothes->getSelfClothNum() - 1 < kMaxClothes && _doorStatus == kOpen;
  if (!take) {
    // A refused object is put on the floor here, and the answer is still Taken because its placing
    // has been dealt with.
    node->setVisible(true);
    placeFloor(node, twin_.refusedInFrontOfPartner ? kRefusedDisyBelow * zk::TOLVEN_BG_SCALE2 : kRefusedDisy);
    return zk::DropAnswer::Taken;
  }
  int slot = count + 1;
  // Picks the lowest free slot. With slots 1 and 3 in use the count is 2, so slots 1 to 3 are
  // tried and 2 is chosen. The bound of 7 keeps the index inside _clothLoc.
  for (int i = 1; i <= std::min(count + 1, kMaxClothes); ++i)
    if (!_clothLoc[i - 1]) {
      slot = i;
      break;
    }
  const int newCount = count + clothes->getSelfClothNum();
  slot = std::min(slot, kMaxClothes);
  clothes->setBasketIndex(slot);
  if (clothes->_myInfo) clothes->_myInfo->params.set(twin_.slotKey, slot);
  _clothLoc[slot - 1] = true;
  // Slot 3 of the washer lies at 105.7 + 5.4 * 2 = 116.5.
  const eng::Vec2 at{twin_.slot.x, twin_.slot.y + twin_.slotStep * float(slot - 1)};
  // newCount is at most 7 here, so the order stays at 997 or below, behind the front copy at 999.
  clothes->placeNode(this, {.pos = at, .z = 990 + newCount});
  markInside(clothes);
  clothes->placeToNotStack();
  return zk::DropAnswer::Taken;
}

void S_laundryMachine::nodeTouchBegan(zk::DynamicNode* node) {
  if (!node || !node->isClothes()) return;
  node->takeOutoNotStack();
  // Its slot is free again, as it is after a rebuild.
  if (node->_basketIndex >= 1 && node->_basketIndex <= kMaxClothes) _clothLoc[node->_basketIndex - 1] = false;
  // Otherwise the garment would carry a drum slot in its entry after leaving the machine.
  if (node->_myInfo) node->_myInfo->params.erase(twin_.slotKey);
}

void S_laundryMachine::openDoor(bool silent) {
  if (!silent) {
    if (auto burst = zk::Tool.createParticle(twin_.burst, this, 9999)) {
      burst->setPosition(contentSize().width / 2, twin_.burstY);
      burst->setAutoRemove(true);
    }
    zk::soundEffect.playEffect(twin_.openSound);
    zk::soundEffect.playEffect(kDoorSound);
  }
  _doorStatus = kOpen;
  // The spinning pictures stand in for a moving load behind the shut door; with the door open the
  // real clothes are shown instead.
  for (auto* d : drum()) d->setVisible(false);
  for (auto& c : children())
    if (auto* d = asClothes(c.get())) d->setVisible(true);
  // Opening the door is one way to end a run. A silent opening during the build does not get here
  // with a run, as the constructor has already stopped it.
  if (running()) runStop();
}

void S_laundryMachine::closeDoor(bool silent) {
  if (!silent) zk::soundEffect.playEffect(kCloseSound);
  _doorStatus = kClosed;
  // An empty drum shows none of the three pictures, even while the machine runs.
  const bool full = clothNum() > 0;
  for (auto* d : drum()) d->setVisible(full);
}

void S_laundryMachine::runStart() {
  _waterSound.start(twin_.runSound, this, zk::SoundReach::common(), twin_.loop);
  _startSound.start(kClick, this, zk::SoundReach::common());
  _runStatus = kRunning;
  for (size_t i = 0; i < 3; ++i) {
    eng::Sprite* d = drum()[i];
    // The slowing turn of the last run may still be moving this sprite, so all three handles are
    // stopped before a new spin is added.
    spinDown_[i].stop();
    spinUp_[i].stop();
    spin_[i].stop();
    // Half a turn in 2 s gathers speed, then the endless cycle takes over. Its handle is stored
    // only when it begins; stopping spinUp_ earlier means the cycle never starts.
    spinUp_[i] = d->line({{"easing", "in", eng::Step{"rotateBy", 2.0, 180}, 2},
                          {"fn", [this, i, d] { spin_[i] = d->cycle({{"rotateBy", 1.0, 360}}); }}});
  }
  shakeMachine();
  // The machines are stacked, so the partner shakes along even when it is not running itself.
  if (auto* p = partner()) p->shakeMachine();
  if (auto* b = button()) b->pushDownButton();
  else releaseLock();
  _countAct.stop();
  // The display starts at 20 and the first tick, one second later, shows 19. The twentieth shows 0
  // and calls runStop.
  showSeconds(kRunSeconds);
  _countAct = cycle({{"delay", 1.0}, {"fn", [this] {
                       showSeconds(_seconds - 1);
                       if (_seconds <= 0) runStop();
                     }}},
                    kRunSeconds);
  blink(true);
}

void S_laundryMachine::runStop() {
  _countAct.stop();
  _waterSound.stopNow(true);
  _startSound.start(kClick, this, zk::SoundReach::common());
  // Must come before stopShakeMachine, which does nothing while running() is true.
  _runStatus = kStopped;
  for (size_t i = 0; i < 3; ++i) {
    spinUp_[i].stop();
    spin_[i].stop();
    spinDown_[i] = drum()[i]->line({{"easing", "out", eng::Step{"rotateBy", 1.0, 180}, 2}});
  }
  stopShakeMachine();
  if (auto* b = button()) b->pushUpButton();
  else releaseLock();
  blink(false);
}

void S_laundryMachine::releaseLock() { _touchTag = false; }

void S_laundryMachine::showSeconds(int t) {
  // Held at zero or above, then split into two pictures: 19 gives 1 and 9, 7 gives 0 and 7.
  _seconds = std::max(0, t);
  _nums[2]->setPicture(std::string(kDigits) + std::to_string(_seconds / 10) + ".png");
  _nums[3]->setPicture(std::string(kDigits) + std::to_string(_seconds % 10) + ".png");
}

void S_laundryMachine::blink(bool in) {
  const double s = kBlinkStep;
  for (size_t i = 0; i < _nums.size(); ++i) {
    auto& n = _nums[i];
    if (twin_.blinkStopsRunning) blinks_[i].stop();
    n->setScale(1);
    n->setOpacity(in ? 0 : 255);
    // Five fades of 0.1 s each: the odd number leaves the display lit after a start and dark after
    // a stop.
    blinks_[i] = in ? n->line({{"fadeIn", s}, {"fadeOut", s}, {"fadeIn", s}, {"fadeOut", s}, {"fadeIn", s}})
                    : n->line({{"fadeOut", s}, {"fadeIn", s}, {"fadeOut", s}, {"fadeIn", s}, {"fadeOut", s}});
  }
}

void S_laundryMachine::shakeMachine() {
  // A running partner may already have set this machine shaking; a second cycle on the same
  // rotation would clash with it.
  if (shaking_) return;
  shaking_ = true;
  const double s = kShakeStep;
  _shakeAct = cycle({{"rotateTo", s, -kShakeAngle}, {"rotateTo", s, 0}, {"rotateTo", s, kShakeAngle}, {"rotateTo", s, 0}});
}

void S_laundryMachine::stopShakeMachine() {
  if (!shaking_ || running()) return;
  auto* p = partner();
  // Shaking goes on while either machine runs, so the one that stops first leaves both moving and
  // the later one stops both.
  if (p && p->running()) return;
  // Cleared before the partner is called. The partner calls back into this method, and the check
  // at the top then ends the exchange.
  shaking_ = false;
  _shakeAct.stop();
  setRotation(0);
  if (p) p->stopShakeMachine();
}

zk::Json S_laundryMachine::sceneState() const {
  const auto at = _waterSound.position();
  return {{"door", _doorStatus},
          {"run", _runStatus},
          {"clothes", clothNum()},
          {"seconds", _seconds},
          {"shaking", shaking_},
          {"sound", at ? zk::Json(*at) : zk::Json(nullptr)}};
}

void S_laundryMachine::leave() {
  // Reached from both the exit and the destructor, so a machine that goes through both releases
  // its sounds twice.
  _waterSound.release();
  _startSound.release();
}
void S_laundryMachine::onExitTransitionStart() {
  StaticNode::onExitTransitionStart();
  if (_myInfo) {
    _myInfo->params.set("doorStatus", _doorStatus);
    // A door that has begun to swing open stops the run at its opening step; left before that
    // step, the run is written stopped, as the swing would have left it.
    const bool runs = (pendingRun_ || _runStatus == kRunning) && _doorStatus == kClosed;
    // A run still waiting in pendingRun_ counts as running, so leaving the floor before it has
    // started does not lose it.
    _myInfo->params.set(twin_.runKey, runs ? kRunning : kStopped);
  }
  leave();
}
// Only the effects: the entry may already serve the floor built after this one.
void S_laundryMachine::onDestructor() {
  StaticNode::onDestructor();
  leave();
}

ZK_REGISTER_KIND(S_washer);
ZK_REGISTER_KIND(S_dryer);

}  // namespace lavira
