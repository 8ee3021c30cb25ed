/*
 * Puts dropped items on the rim or in the basin, and shows the water running off through a pipe
 * below. The sink base calls onWaterStart and onWaterStop, which switch the tap; a start also
 * schedules the drain drop. From there drainage() drives itself, each step's action calling the
 * next, and passes repeat until onWaveFallen has set _drainageOver. The pipe pictures hang in the
 * counter's parent, so the sink must stand in a counter that itself has a parent.
 */
#include "app/lavira/node/S_kitchen_sink.h"

#include <array>

#include "app/lavira/layer/MainLayer.h"
#include "app/lavira/node/S_kitchen_tap.h"
#include "app/lavira/node/Surface.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "zk/globals.h"
#include "zk/tool.h"

namespace lavira {

namespace {
WaterLook sinkLook() {
  WaterLook l;
  l.streamFolder = "floor1/static/kitchen/sink/water/";
  l.streamAt = {94.4f, 26};
  l.streamScaleY = 2.2f;
  l.splashFolder = "floor1/static/kitchen/sink/waterflower/";
  l.splashAt = {94.4f, 27};
  l.wavePicture = "floor1/static/kitchen/sink/water.png";
  l.waveAt = {75.9f, 20};
  l.waveZ = {0, 9998};
  l.waveX = 1.3f;
  l.builtScaleY = 0;
  l.fallenX = 1.3f;
  l.fallenFlat = true;
  return l;
}
// Points are in the pipe picture's space. The first leg is 30.9 long, which at 200 units a second
// takes about 0.15 s.
constexpr std::array<eng::Vec2, 6> kDrainPath{{{3.9f, 47.2f}, {3.9f, 16.3f}, {16.8f, 15.4f}, {19.1f, 27.8f}, {29.1f, 26.7f}, {30.2f, 23.7f}}};
}  // namespace

S_kitchen_sink::S_kitchen_sink(zk::EntryPtr info) : S_baseSink(std::move(info), sinkLook()) {
  _categoryName = "s_kitchen_sink";
  _imgName.clear();
}

void S_kitchen_sink::onRender() {
  S_baseSink::onRender();
  // The node has no picture of its own to take a size from, so it is set by hand.
  setContentSize({kWidth, kHeight});
}

void S_kitchen_sink::loadOther() {
  S_baseSink::loadOther();
  auto front = eng::Sprite::create("floor1/static/kitchen/sink/1.png");
  front->setPosition(75.8f, zk::DEVICE_MODEL == "x4" ? 21.8f : 21.f);
  addChild(front, 9999);
  loadWater();
}

void S_kitchen_sink::initData() {
  S_baseSink::initData();
  loadSewer();
}

void S_kitchen_sink::onEnterTransitionFinish() {
  S_baseSink::onEnterTransitionFinish();
  if (auto* m = Main::current()) m->_kitchenSink = Main::weakOf<zk::StaticNode>(this);
}

void S_kitchen_sink::loadSewer() {
  eng::Node* holder = parent() ? parent()->parent() : nullptr;
  if (!holder || !dynamic_cast<zk::SceneObject*>(parent())) {
    eng::engine().reportError("S_kitchen_sink: not inside a counter that stands in another node; no drain pipe");
    return;
  }
  auto top = eng::Sprite::create("floor1/static/kitchen/sewer/1.png");
  top->setName("sinkSewer");
  top->setPosition(371, 144.7f);
  holder->addChild(top, 1);
  auto pipe = eng::Sprite::create("floor1/static/kitchen/sewer/2.png");
  pipe->setPosition(65.1f, -22.3f);
  top->addChild(pipe, -1);
  auto resting = eng::Sprite::create("floor1/static/kitchen/sewer/3.png");
  resting->setPosition(30.6f, 2.6f);
  pipe->addChild(resting, -1);
  _drainageWater = eng::Sprite::create("floor1/static/kitchen/sewer/3.png");
  _drainageWater->setPosition(4.1f, 47.2f);
  // The moving drop stays at scale 0 until the first drainage step grows it; the other copy of the
  // picture rests in place.
  _drainageWater->setScale(0);
  pipe->addChild(_drainageWater, -1);
}

void S_kitchen_sink::onWaterStart() {
  if (auto t = _tap.lock(); t && t->parent()) t->openSwitch();
  // Cleared on each start, so that the drop goes on looping until this run's wave has fallen.
  _drainageOver = false;
  // The drop starts 2 s after every start, even when the water is stopped meanwhile.
  eng::A.at(this, eng::A.line({{"delay", kDrainDelay}, {"fn", [this] { drainage(1, 0); }}}));
}

void S_kitchen_sink::onWaterStop() {
  if (auto t = _tap.lock(); t && t->parent()) t->closeSwitch();
}

// Index 1 grows the drop at the head of the path, 2 to 6 move it to the next points, and 7 shrinks
// it and counts the pass. The end flag is read only after shrinking, so a pass under way is
// finished first. num counts the repeats within one chain.
void S_kitchen_sink::drainage(int index, int num) {
  if (!_drainageWater) return;
  eng::Sprite* drop = _drainageWater.get();
  if (index == 1) {
    // A new start can come while an earlier chain still runs; stopping that one keeps two chains
    // from moving the same drop.
    drainAct_.stop();
    draining_ = true;
    drop->setPosition(kDrainPath[0]);
    drainAct_ = eng::A.at(drop, eng::A.line({{"scaleTo", 0.2, 1}, {"fn", [this, num] { drainage(2, num); }}}));
  } else if (index <= 6) {
    const eng::Vec2 to = kDrainPath[index - 1];
    // Time comes from the distance left, so the speed is the same on long and short legs.
    const double t = drop->position().distance(to) / kSpeed;
    drainAct_ = eng::A.at(drop, eng::A.line({{"moveTo", t, to}, {"fn", [this, index, num] { drainage(index + 1, num); }}}));
  } else {
    ++passes_;
    drainAct_ = eng::A.at(drop, eng::A.line({{"scaleTo", 0.2, 0}, {"fn", [this, num] {
                                               if (_drainageOver) draining_ = false;
                                               else drainage(1, num + 1);
                                             }}}));
  }
}

bool S_kitchen_sink::bobs(const zk::DynamicNode& item) const {
  const float y = bottomOf(item).y;
  // Items in the basin rest at y -11 to 0 and bob; those on the rim rest at 55, above the range,
  // and stay still.
  return y >= kBobLow && y < kBobHigh;
}

zk::Json S_kitchen_sink::sceneState() const {
  zk::Json s = S_baseSink::sceneState();
  s["drain"] = draining_;
  return s;
}

zk::DropAnswer S_kitchen_sink::staticJudgeNode(zk::SceneObject* node) {
  auto* item = dynamic_cast<zk::MovableNode*>(node);
  if (!item) return zk::DropAnswer::Refused;
  eng::Vec2 p = surface::dropPointIn(*this, *node);
  const eng::Rect box = node->getInteractiveBox();
  const float w = box.size.width;
  // The child limit counts the sink's own pictures too, such as the front, not just the items in
  // it.
  const bool takes = node->isItem() && p.y > 0 && children().size() < kMaxChildren && box.size.height <= 80 &&
                     node->boundingBoxWithChildren().size.width < 130;
  if (!takes) {
    auto* counter = dynamic_cast<zk::StaticNode*>(parent());
    // The counter judges the node afresh and its answer is passed on.
    return counter ? counter->staticJudgeNode(node) : zk::DropAnswer::Refused;
  }
  // Pots and items 70 or wider go to the basin even when dropped above the rim. An item 20 wide
  // dropped at x 30 stays between 10 and 46 on the left; dropped at x 100 it moves to the right
  // part, 120 to 133.
  if (p.y > 52 && node->_categoryName != "d_pot" && w < 70) {
    p.y = 55;
    if (p.x < 60) zk::Tool.limitNodePos(p, w / 2, 56 - w / 2);
    else zk::Tool.limitNodePos(p, 110 + w / 2, 143 - w / 2);
  } else {
    // In the basin an item 40 wide keeps its centre between x 36 and 112.
    zk::Tool.limitNodePos(p, 16 + w / 2, 132 - w / 2, -11, 0);
  }
  // This one tool has a fixed place, whichever branch was taken above.
  if (node->_categoryName == "d_clean_tool" && node->_tag == 6) p = {70, 20};
  zk::PlaceOptions o;
  // The point is where the item's bottom centre goes, so the offset to its anchor is added for its
  // size and angle.
  o.pos = p + surface::anchorOffsetAt(*node, item->_size, item->_angle);
  item->placeNode(this, o);
  return zk::DropAnswer::Taken;
}

ZK_REGISTER_KIND(S_kitchen_sink);

}  // namespace lavira
