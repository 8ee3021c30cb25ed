/*
 * Takes a plot through its stages: 1 empty or just sown, 2 sprouting, 3 small sprout, 4 grown, 5
 * bearing its item. seed() and water() start the changes and delayed callbacks complete the early
 * ones, while recordData copies seed and stage to the entry so that initData can rebuild the plot
 * from them. Grown items are entered in the lists of the bed, if there is one, and picking one up
 * goes through nodeTouchBegan, which takes it off those lists and returns the plot to stage 1.
 */
#include "app/lavira/node/S_soil.h"

#include <cmath>
#include <limits>
#include <string>

#include "app/lavira/layer/MainLayer.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/action_fn.h"
#include "zk/analytics.h"
#include "zk/movable_node.h"
#include "zk/orvi_tool.h"
#include "zk/random.h"
#include "zk/tool.h"

namespace lavira {

S_soil::S_soil(zk::EntryPtr info) : StaticNode(std::move(info)) {
  _categoryName = "s_soil";
  _imgName.clear();
  _ignoreTouch = true;
  setContentSize({kWidth, kHeight});
  if (!_myInfo) return;
  const zk::Params& p = _myInfo->params;
  std::string bad;
  // A missing seedType simply means an empty plot. The number must be whole before it is cast, so
  // 2.5 is reported and not sown as 2.
  if (const zk::Json& s = p.at("seedType"); !s.is_null()) {
    if (!s.is_number()) bad = "seedType " + s.dump() + " is not a number";
    else if (double v = s.get<double>(); v != std::floor(v) || !grows(int(v))) bad = "seedType " + s.dump() + " grows nothing";
    else _seedType = int(s.get<double>());
  }
  _status = 1;
  if (const zk::Json& s = p.at("status"); !s.is_null()) {
    const bool whole = s.is_number() && s.get<double>() == std::floor(s.get<double>());
    // A bad status is named only when the seed was good, so one report carries the first fault
    // found.
    if (whole && s.get<double>() >= 1 && s.get<double>() <= 5) _status = int(s.get<double>());
    else if (bad.empty()) bad = "status " + s.dump() + " is not a stage from 1 to 5";
  }
  if (!bad.empty()) {
    // A fault in either value discards both, and the entry is overwritten with the empty state.
    eng::engine().reportError("S_soil: " + bad + "; the plot is built empty at stage 1");
    _seedType.reset();
    _status = 1;
    recordData();
  }
}

void S_soil::onRender() { StaticNode::onRender(); }

S_plant_bed* S_soil::bed() const { return dynamic_cast<S_plant_bed*>(parent()); }

void S_soil::initData() {
  StaticNode::initData();
  // A plot left within 0.2 s of sowing has a seed at stage 1; loadSprot then plays the sprouting
  // it missed.
  loadSprot();
  if (auto* m = Main::current()) m->_soil.push_back(Main::weakOf<zk::StaticNode>(this));
  // Flowers that came back as children of the plot did not pass through maturity this time, so
  // they are entered in the bed's list here.
  if (auto* b = bed())
    for (auto& c : children())
      if (auto* o = dynamic_cast<zk::SceneObject*>(c.get()); o && o->_categoryName == "d_flower")
        b->_plant.push_back(std::static_pointer_cast<zk::SceneObject>(o->shared_from_this()));
}

void S_soil::recordData() {
  if (!_myInfo) return;
  // An empty plot has no seedType key, which the constructor reads as no seed.
  if (_seedType) _myInfo->params.set("seedType", *_seedType);
  else _myInfo->params.erase("seedType");
  _myInfo->params.set("status", _status);
}

void S_soil::breathe() {
  // The flag stays set for the life of the object, so a later sowing starts no second breathing.
  if (breathing_) return;
  breathing_ = true;
  zk::actionFn.breathAction(this, 1, 3);
}

void S_soil::loadOneSprot() {
  // maturity clears _sprout, so the next sowing builds a new one; until then a repeated call keeps
  // the sprout it finds.
  if (_sprout) return;
  _sprout = eng::Sprite::create(kSprout);
  _sprout->setAnchorPoint({0.5f, 0});
  _sprout->setPosition(15, 12);
  addChild(_sprout, 1);
  _leaf1 = eng::Sprite::create(kLeaf1);
  // Both leaves sit at the same point, this one by its lower right corner and the other by its
  // lower left, so in sprotEffect they unfold around the stem.
  _leaf1->setAnchorPoint({1, 0});
  _leaf1->setPosition(19, 12);
  _sprout->addChild(_leaf1, 1);
  _leaf2 = eng::Sprite::create(kLeaf2);
  _leaf2->setAnchorPoint({0, 0});
  _leaf2->setPosition(19, 12);
  _sprout->addChild(_leaf2, 1);
}

void S_soil::loadSprot() {
  if (!_seedType) return;
  switch (_status) {
    case 1:
      _status = 2;
      sprotEffect();
      break;
    // Stage 2 is met here only when the plot was left during the sprouting animation. The sprout
    // is drawn as finished and moved on to 3, since the callback that would have done so is gone.
    case 2:
    case 3:
      loadOneSprot();
      _sprout->setScale(0.6f);
      breathe();
      if (_status == 2) {
        _status = 3;
        recordData();
      }
      break;
    case 4:
      loadOneSprot();
      _sprout->setScale(1);
      breathe();
      break;
    // At stage 5 there is no sprout to draw; the ripe item is a node of its own.
    default:
      break;
  }
}

void S_soil::sprotEffect() {
  loadOneSprot();
  _sprout->setScale(0);
  std::weak_ptr<eng::Node> weak = weak_from_this();
  // Stage 3 comes 0.7 s after the start. Watering before that finds stage 2 and changes nothing.
  _sprout->line({{"scaleTo", 0.2, 0.6}, {"delay", 0.5}, {"fn", [weak] {
                   auto self = std::static_pointer_cast<S_soil>(weak.lock());
                   if (!self) return;
                   self->breathe();
                   self->_status = 3;
                   self->recordData();
                 }}});
  // The two delays add up to 0.5 s: a draw of 20 opens the first leaf after 0.2 s and the second
  // after 0.3 s. Each turns 10 degrees too far and then settles at 0.
  const double dt = zk::N.random(15, 35) / 100.0;
  _leaf1->setRotation(-45);
  _leaf1->setScale(0.5f);
  _leaf1->line({{"delay", dt},
                {"union", {{"scaleTo", 0.2, 1}, {"rotateTo", 0.2, 10}}},
                {"rotateTo", 0.1, 0}});
  _leaf2->setRotation(45);
  _leaf2->setScale(0.5f);
  _leaf2->line({{"delay", 0.5 - dt},
                {"union", {{"scaleTo", 0.2, 1}, {"rotateTo", 0.2, -10}}},
                {"rotateTo", 0.1, 0}});
}

bool S_soil::seed(int tag) {
  if (_seedType || !grows(tag)) return false;
  // Written at once: leaving the floor within the next 0.2 s loses no sowing.
  _seedType = tag;
  recordData();
  std::weak_ptr<eng::Node> weak = weak_from_this();
  line({{"delay", 0.2}, {"fn", [weak] {
          auto self = std::static_pointer_cast<S_soil>(weak.lock());
          if (!self) return;
          if (auto p = zk::Tool.createParticle(kSowParticle, self.get(), -1)) p->setPosition(15, 5);
          // loadSprot moves stage 1 to 2 without saving it, so recordData has to follow.
          self->loadSprot();
          self->recordData();
        }}});
  return true;
}

void S_soil::water() {
  // grow raises the stage only after 0.4 s, so maturity still sees 3 in the same call. One
  // watering therefore cannot both grow the sprout and ripen it.
  grow();
  maturity();
  recordData();
}

void S_soil::grow() {
  // _isGrow keeps a second watering from starting the growth again. It is not saved, so a plot
  // left during the 0.4 s comes back at stage 3 and needs watering once more.
  if (_status != 3 || _isGrow) return;
  _isGrow = true;
  if (_sprout) _sprout->line({{"scaleTo", 0.1, 1.2}, {"scaleTo", 0.1, 1}});
  std::weak_ptr<eng::Node> weak = weak_from_this();
  line({{"delay", 0.4}, {"fn", [weak] {
          auto self = std::static_pointer_cast<S_soil>(weak.lock());
          if (!self || self->_status != 3) return;
          self->_status = 4;
          self->recordData();
        }}});
}

void S_soil::maturity() {
  if (!_seedType || _status != 4) return;
  // Ripe, and it stays so: watered again once the house has room, it gives its harvest.
  if (zk::OrviTool.houseIsFull("harvest")) return;
  // Set here but not saved here: water() records it once this returns.
  _status = 5;
  zk::umengOP.call(kCounter);
  if (_sprout) {
    _sprout->removeFromParent();
    _sprout = _leaf1 = _leaf2 = nullptr;
  }
  zk::EntryPtr entry;
  switch (*_seedType) {
    case Food: entry = loadFood(); break;
    case Flower: entry = loadFlower(); break;
    case Surprise: entry = loadSurprise(); break;
    case Mushroom: entry = loadmushRoom(); break;
    default: break;
  }
  if (!entry) return;
  auto item = zk::OrviTool.loadUI(entry, this);
  if (!item) return;
  const bool flower = *_seedType == Flower;
  // The layout point is meant for the bottom centre, so other items are shifted to suit their own
  // anchor; a flower already carries the right one. All are then raised by 5.
  const eng::Vec2 anchor = flower ? item->anchorPoint() : eng::Vec2{0.5f, 0};
  item->setPosition(item->position() + zk::Tool.getChangeAnchorOffset(item.get(), anchor) + eng::Vec2{0, 5});
  S_plant_bed* b = bed();
  if (flower && b) b->_plant.push_back(item);
  if (auto* m = Main::current()) m->loadChangeParticleB(this, item.get());
  zk::OrviTool.saveData(item.get());
  zk::OrviTool.updateNodeData(item.get());
  // Stays set until nodeTouchBegan clears it when the item is picked up.
  item->_ignoreDetect = true;
  loadPar(item.get());
}

void S_soil::loadPar(zk::SceneObject* item) {
  // Relies on loadSurprise having drawn _surprise earlier in the same maturity call.
  if (!item || _seedType != Surprise) return;
  if (auto* b = bed()) b->_surprise.push_back(std::static_pointer_cast<zk::SceneObject>(item->shared_from_this()));
  if (_surprise == 4)
    if (auto p = zk::Tool.createParticle(kDiamondParticle, item, 500)) {
      p->setPosition(15, 21);
      p->setScale(0.5f);
    }
}

namespace {
zk::EntryPtr grown(const char* kind, int tag, eng::Vec2 at) {
  return zk::LayoutEntry::make(kind, {{"tag", tag}, {"position", {at.x, at.y}}, {"z", -1}});
}
}  // namespace

zk::EntryPtr S_soil::loadFood() { return grown("D_foodFruit", zk::N.random(1, 18), {15, 2}); }
// Flowers stand on their bottom centre, as the layout tables give them.
zk::EntryPtr S_soil::loadFlower() {
  auto e = grown("D_flower", zk::N.random(1, 13), {15, 0});
  e->params.setPoint("anchor", {0.5f, 0});
  return e;
}
// Tag 15 is also within the range loadFood draws from, so a food seed can bring up the same item.
zk::EntryPtr S_soil::loadmushRoom() { return grown("D_foodFruit", 15, {15, 2}); }

zk::EntryPtr S_soil::loadSurprise() {
  static constexpr int kKinds[] = {1, 2, 4};
  // The new item joins the list only later, in loadPar, so the count covers earlier surprises
  // alone. Exactly one gives kind 4; none, or two and more, lead to a draw among 1, 2 and 4, as
  // does a plot without a bed.
  auto* b = bed();
  // One surprise standing: the next is a diamond.
  _surprise = b && S_plant_bed::liveCount(b->_surprise) == 1 ? 4 : kKinds[zk::N.random(1, 3) - 1];
  if (_surprise == 4) return grown("D_diamond", zk::N.random(1, 2), {15, 2});
  return grown("D_coin", _surprise, {15, 2});
}

zk::DropAnswer S_soil::staticJudgeNode(zk::SceneObject* node) {
  if (!node) return zk::DropAnswer::Refused;
  auto* item = dynamic_cast<zk::DynamicNode*>(node);
  S_plant_bed* b = bed();
  if (item && node->_categoryName == "d_flower" && !_seedType) {
    zk::PlaceOptions o;
    o.pos = eng::Vec2{20, 15};
    o.high = 5;
    o.z = -1;
    item->placeNode(this, o);
    // A planted flower counts as a ripe one: with stage 5 and a seed set, seed() refuses the plot
    // until the flower is picked up.
    _status = 5;
    _seedType = Flower;
    _isGrow = true;
    recordData();
    if (b) b->_plant.push_back(std::static_pointer_cast<zk::SceneObject>(item->shared_from_this()));
    return zk::DropAnswer::Taken;
  }
  // Whatever the plot does not plant, including a flower dropped on an occupied plot, is left to
  // the bed to judge.
  return b ? b->staticJudgeNode(node) : zk::DropAnswer::Refused;
}

void S_soil::nodeTouchBegan(zk::DynamicNode* node) {
  if (!node) return;
  node->_ignoreDetect = false;
  // With the seed gone and _isGrow cleared, the plot can be sown and watered afresh.
  _seedType.reset();
  _status = 1;
  _isGrow = false;
  if (auto* b = bed()) {
    // The item is taken off both lists without asking which one holds it; a surprise left listed
    // could still count in loadSurprise.
    S_plant_bed::forget(b->_plant, node);
    S_plant_bed::forget(b->_surprise, node);
  }
  recordData();
}

zk::Json S_soil::sceneState() const {
  return {{"seed", _seedType ? zk::Json(*_seedType) : zk::Json(nullptr)}, {"stage", _status}, {"watered", _isGrow}};
}

S_soil* S_soil::forDrop(eng::Vec2 world) {
  auto* m = Main::current();
  if (!m) return nullptr;
  S_soil* best = nullptr;
  float bestDx = std::numeric_limits<float>::max();
  for (auto& w : m->_soil) {
    auto plot = Main::partner<S_soil>(w);
    S_plant_bed* b = plot ? plot->bed() : nullptr;
    // The box of the whole bed is tested, not that of the plot, so a drop between two plots still
    // finds one. With plots centred at 100 and 130, a drop at x 112 goes to the first, 12 away
    // against 18; on a tie the plot registered earlier keeps it.
    if (!b || !b->getInteractiveBox().contains(world)) continue;
    const float dx = std::abs(plot->getInteractiveBox().midX() - world.x);
    if (dx < bestDx) {
      bestDx = dx;
      best = plot.get();
    }
  }
  return best;
}

ZK_REGISTER_KIND(S_soil);

}  // namespace lavira
